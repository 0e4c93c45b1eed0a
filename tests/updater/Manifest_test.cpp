/*
 * Tests how the updater reads what the publisher's tool produces: the signed manifest is split
 * into its signed text and the hex signature on its last line, and that text is parsed from a
 * "zub-manifest 1" header and lines of digest, size and name. Hex conversion and reading an RSA
 * public key from PEM are tested too. Each refusal is a ManifestError whose exact message the
 * cases compare. The last tests read files made beforehand in publish_fixture, so they must run
 * from the folder that holds it.
 */
#include "updater/Manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "updater/UpdateList.h"

namespace {

using updater::FromHex;
using updater::Manifest;
using updater::ManifestError;
using updater::SplitSignedManifest;

// The fixture made by the publisher's tool before this program runs.
std::string ReadFixture(const std::string& relative) {
  // The path is relative to the working directory, not to this source file.
  std::ifstream in("publish_fixture/" + relative, std::ios::binary);
  // A missing fixture fails the test but still yields empty text, so the parse that follows also
  // fails with its own error.
  EXPECT_TRUE(in) << "fixture file missing: " << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// 64 hex digits are a 32-byte digest. kDigestB mixes letter cases to show that the parser takes
// both, while ToHex gives them back in lower case.
const std::string kDigestA(64, 'a');
const std::string kDigestB = "0123456789ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef";

// Returns the ManifestError text, or "(parsed)" when Parse accepts, so a wrongly accepted case
// fails the comparison instead of escaping. Other exception types are not caught.
std::string MessageOf(std::string_view text) {
  try {
    Manifest::Parse(text);
  } catch (const ManifestError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(SplitSignedManifest, CutsOffTheSignatureLineWhateverTheLineEnds) {
  const std::string lf = "zub-manifest 1\n" + kDigestA + " 3 a\nsignature rsa-pkcs1-sha256 0aFF\n";
  const std::string crlf =
      "zub-manifest 1\r\n" + kDigestA + " 3 a\r\nsignature rsa-pkcs1-sha256 0aFF\r\n\r\n";
  const std::string noFinalBreak =
      "zub-manifest 1\n" + kDigestA + " 3 a\nsignature rsa-pkcs1-sha256 0aFF";
  for (const std::string& file : {lf, crlf, noFinalBreak}) {
    updater::SignedManifest split = SplitSignedManifest(file);
    // Whatever the file's line ends, the signed text comes back with LF after each line and
    // nothing after the last entry, so CRLF, a trailing blank line or a missing final break sign
    // the same bytes.
    EXPECT_EQ(split.signedText, "zub-manifest 1\n" + kDigestA + " 3 a\n");
    // "0aFF" decodes to 0x0A 0xFF, in either letter case.
    EXPECT_EQ(split.signature, (std::vector<uint8_t>{0x0A, 0xFF}));
  }
}

TEST(SplitSignedManifest, RefusesAFileWithoutAFinalHexSignature) {
  struct Case {
    std::string file;
    const char* message;
  };
  // The signature line must be the last line and name rsa-pkcs1-sha256 exactly, or there is "no
  // signature line". A line that passes this but has an empty, odd-length or non-hex value is "not
  // hex" instead.
  const Case cases[] = {
      {"", "manifest has no signature line at its end"},
      {"zub-manifest 1\n" + kDigestA + " 3 a\n", "manifest has no signature line at its end"},
      {"zub-manifest 1\nsignature rsa-pkcs1-sha256 00\n" + kDigestA + " 3 a\n",
       "manifest has no signature line at its end"},  // lines after the signature
      {"zub-manifest 1\nsignature rsa-sha1 00\n", "manifest has no signature line at its end"},
      {"zub-manifest 1\nsignature rsa-pkcs1-sha256 \n", "manifest signature is not hex"},
      {"zub-manifest 1\nsignature rsa-pkcs1-sha256 abc\n", "manifest signature is not hex"},
      {"zub-manifest 1\nsignature rsa-pkcs1-sha256 zz\n", "manifest signature is not hex"},
  };
  for (const Case& c : cases) {
    try {
      SplitSignedManifest(c.file);
      ADD_FAILURE() << "accepted: " << c.file;
    } catch (const ManifestError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.file;
    }
  }
}

TEST(ManifestParse, ListsEveryNameWithItsSizeAndDigest) {
  // Names run to the line end: blanks and Big5 bytes (許 ends in the byte
  // 0x5C) belong to them.
  // 2^62, the largest size a file may have.
  const std::string text = "zub-manifest 1\n" + kDigestA + " 0 files/update.ini\n" + kDigestB +
                           " 4611686018427387904 files/Script\\my file.zub\n" + kDigestA +
                           " 9 files/地圖\\許功蓋.dat\n";
  Manifest manifest = Manifest::Parse(text);
  EXPECT_EQ(manifest.Size(), 3u);

  const updater::ManifestEntry* entry = manifest.Find("files/Script\\my file.zub");
  ASSERT_NE(entry, nullptr);
  // 1 << 62 is 4611686018427387904, the size on the line, so the upper bound itself is accepted.
  EXPECT_EQ(entry->size, uint64_t{1} << 62);
  EXPECT_EQ(updater::ToHex(entry->digest),
            "0123456789abcdef0123456789abcdef"
            "0123456789abcdef0123456789abcdef");
  ASSERT_NE(manifest.Find("files/update.ini"), nullptr);
  EXPECT_EQ(manifest.Find("files/update.ini")->size, 0u);
  ASSERT_NE(manifest.Find("files/地圖\\許功蓋.dat"), nullptr);
  EXPECT_EQ(manifest.Find("files/地圖\\許功蓋.dat")->size, 9u);

  // Byte for byte: no letter case folding, no separator folding, no prefixes.
  EXPECT_EQ(manifest.Find("files/Update.ini"), nullptr);
  EXPECT_EQ(manifest.Find("files/Script/my file.zub"), nullptr);
  EXPECT_EQ(manifest.Find("update.ini"), nullptr);
  EXPECT_EQ(manifest.Find("files/update.ini "), nullptr);
  // An empty name matches no entry.
  EXPECT_EQ(manifest.Find(""), nullptr);
}

TEST(ManifestParse, AHeaderAloneListsNothing) {
  EXPECT_EQ(Manifest::Parse("zub-manifest 1\n").Size(), 0u);
}

TEST(ManifestParse, NamesTheLineThatIsWrong) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::string head = "zub-manifest 1\n" + kDigestA + " 1 good\n";
  const Case cases[] = {
      {"", "manifest line 1 is not \"zub-manifest 1\""},
      {"zub-manifest 2\n", "manifest line 1 is not \"zub-manifest 1\""},
      {" zub-manifest 1\n", "manifest line 1 is not \"zub-manifest 1\""},
      {head + "\n", "manifest line 3 has no digest"},  // a blank line
      {head + kDigestA.substr(1) + " 1 a\n", "manifest line 3 has no digest"},
      {head + kDigestA + "a 1 a\n", "manifest line 3 has no digest"},
      {head + std::string(63, 'a') + "g 1 a\n", "manifest line 3 has no digest"},
      {head + kDigestA + "  1 a\n", "manifest line 3 has no size"},
      {head + kDigestA + " +1 a\n", "manifest line 3 has no size"},
      {head + kDigestA + " 1x a\n", "manifest line 3 has no size"},
      {head + kDigestA + " 18446744073709551616 a\n", "manifest line 3 has no size"},
      // Sizes the retrieval's limit cannot hold: it stops one byte past the
      // size, and a limit of 2^63 or more would read as none.
      {head + kDigestA + " 4611686018427387905 a\n",
       "manifest line 3 has a size above 4611686018427387904"},
      {head + kDigestA + " 9223372036854775807 a\n",
       "manifest line 3 has a size above 4611686018427387904"},
      {head + kDigestA + " 9223372036854775808 a\n",
       "manifest line 3 has a size above 4611686018427387904"},
      {head + kDigestA + " 18446744073709551615 a\n",
       "manifest line 3 has a size above 4611686018427387904"},
      {head + kDigestA + " 1\n", "manifest line 3 has no name"},
      {head + kDigestA + " 1 \n", "manifest line 3 has no name"},
      {head + kDigestA + " 2 good\n", "manifest line 3 lists a name twice"},
  };
  // Each case goes through MessageOf, so one that parses shows up as "(parsed)" in the failure.
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.text), c.message) << c.text;
}

TEST(Hex, RoundTripsAndRefusesWhatIsNotHex) {
  const std::vector<uint8_t> bytes = {0x00, 0x5C, 0xA4, 0xFF};
  EXPECT_EQ(updater::ToHex(bytes), "005ca4ff");
  // FromHex takes either letter case, and empty input gives an empty vector rather than a failure.
  EXPECT_EQ(FromHex("005CA4ff"), bytes);
  EXPECT_EQ(FromHex(""), std::vector<uint8_t>{});
  // An odd digit count, a non-hex digit, a "0x" prefix or a leading blank each give no value.
  EXPECT_FALSE(FromHex("0"));
  EXPECT_FALSE(FromHex("0g"));
  EXPECT_FALSE(FromHex("0x00"));
  EXPECT_FALSE(FromHex(" 00"));
}

TEST(RsaPublicKey, ReadsTheToolsPublicKey) {
  updater::RsaPublicKey key = updater::ParseRsaPublicKeyPem(ReadFixture("keys/good.pub.pem"));
  // 3072 bits is 384 bytes of modulus. The exponent bytes 01 00 01 are 65537.
  EXPECT_EQ(key.ModulusBits(), 3072u);
  EXPECT_EQ(key.modulus.size(), 384u);
  EXPECT_EQ(key.exponent, (std::vector<uint8_t>{0x01, 0x00, 0x01}));
  EXPECT_NE(updater::ParseRsaPublicKeyPem(ReadFixture("keys/other.pub.pem")).modulus, key.modulus);
}

TEST(RsaPublicKey, RefusesWhatIsNoUsableRsaKey) {
  const std::string good = ReadFixture("keys/good.pub.pem");
  // bodyStart is the first character after the BEGIN line. Erasing 48 base64 characters removes 36
  // bytes, so the base64 stays valid but the DER inside is short.
  const size_t bodyStart = good.find('\n') + 1;
  std::string truncated = good;
  truncated.erase(bodyStart + 8, 48);  // 36 bytes fewer than the key's DER lengths say
  std::string badBase64 = good;
  // '*' is no base64 character, so the PEM itself is refused before any key is read.
  badBase64[bodyStart + 10] = '*';

  struct Case {
    std::string pem;
    std::string message;
  };
  // Only keys of 3072 to 8192 bits are taken. A 2048-bit key is refused, and the message gives its
  // size.
  const Case cases[] = {
      {"", "no PEM public key"},
      {ReadFixture("keys/good.pem"), "no PEM public key"},  // the private key
      {"-----BEGIN PUBLIC KEY-----\n", "no PEM public key"},
      {badBase64, "no PEM public key"},
      {"-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", "not an RSA public key"},
      {truncated, "not an RSA public key"},
      {ReadFixture("keys/ec.pub.pem"), "the public key is not an RSA key"},
      {ReadFixture("keys/short.pub.pem"), "the RSA key has 2048 bits, not 3072 to 8192"},
  };
  for (const Case& c : cases) {
    try {
      updater::ParseRsaPublicKeyPem(c.pem);
      ADD_FAILURE() << "accepted: " << c.pem;
    } catch (const ManifestError& e) {
      EXPECT_EQ(e.what(), c.message) << c.pem;
    }
  }
}

// The tool and the updater agree on the layout: what the tool writes for a
// folder reads back with the names, sizes and digests of its files.
TEST(PublishedManifest, ListsEveryServedFileUnderTheCategory) {
  updater::SignedManifest split = SplitSignedManifest(ReadFixture("served/update.manifest"));
  // 384 bytes of signature fit the 3072-bit key.
  EXPECT_EQ(split.signature.size(), 384u);
  Manifest manifest = Manifest::Parse(split.signedText);
  EXPECT_EQ(manifest.Size(), 5u);  // the manifest does not list itself

  // Each file under the name the run asks for: the category, then the
  // update-list key with "/" between folder names.
  struct Case {
    const char* key;
    uint64_t size;
  };
  const Case cases[] = {
      {"update.ini", 69}, {"main.dat", 256003},    {"Script\\a.zub", 11},
      {"empty.dat", 0},   {"地圖\\許功蓋.dat", 9},
  };
  for (const Case& c : cases) {
    // RemoteFileName puts the category before the key and uses "/" between folder names, so the
    // backslash form of the same name at the check below finds nothing.
    const std::string name = updater::RemoteFileName("files/", c.key);
    const updater::ManifestEntry* entry = manifest.Find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->size, c.size) << name;
  }
  EXPECT_EQ(manifest.Find("files/Script\\a.zub"), nullptr);
  EXPECT_EQ(updater::ToHex(manifest.Find("files/empty.dat")->digest),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
