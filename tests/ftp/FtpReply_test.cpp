/*
 * Tests a reader that cuts FTP control-connection replies out of a byte stream, plus helpers that
 * read a reply's announced transfer size and recognise unsupported-command refusals. Bytes go in
 * through Feed in pieces of any size, and Next hands out finished replies one at a time. Held and
 * HeldBytes count what is queued, and Clear empties it. The grouping rules are pinned down by
 * concrete streams: line ends, multi-line blocks, stray text, overlong input and random garbage.
 */
#include "ftp/FtpReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ftp::Reply;
using ftp::ReplyReader;

// Drains every finished reply; a trailing line without its line end stays inside the reader and is
// not returned.
std::vector<Reply> ReadAll(ReplyReader& reader) {
  std::vector<Reply> out;
  Reply r;
  while (reader.Next(r)) out.push_back(r);
  return out;
}

std::vector<Reply> Parse(const std::string& stream) {
  ReplyReader reader;
  reader.Feed(stream);
  return ReadAll(reader);
}

TEST(ReplyReader, CutsSingleAndMultiLineReplies) {
  std::vector<Reply> got = Parse(
      "220 ready\r\n"
      "230-Welcome\r\n"
      " 230 looks like an end but is indented\r\n"
      "230-still going\r\n"
      "some text\r\n"
      "230 done\r\n"
      "150 ok\n"  // a bare LF ends a line as well
      "226");     // no text at all, but the line is not finished yet
  // Three replies, not four: the final "226" has no line end yet. The 230 block holds five lines
  // because neither the indented " 230" nor "some text" closes it; only "230 done", its own code
  // followed by a blank, does.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].code, 220);
  EXPECT_EQ(got[0].Text(), "220 ready");
  EXPECT_FALSE(got[0].MultiLine());
  EXPECT_EQ(got[1].code, 230);
  EXPECT_EQ(got[1].lines.size(), 5u);
  EXPECT_EQ(got[1].Text(), "230 done");
  EXPECT_EQ(got[2].code, 150);
  EXPECT_TRUE(got[2].Preliminary());
}

TEST(ReplyReader, AnySplitOfTheStreamGivesTheSameReplies) {
  const std::string stream =
      "220-Hello\r\n220 there\r\n331 Password required\r\n500-x\r\n501-y\r\n500 z\r\n";
  // cut1 visits every position and cut2 every third one after it, so each byte boundary is tried
  // as a split point, including empty pieces at the ends.
  for (size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
    for (size_t cut2 = cut1; cut2 <= stream.size(); cut2 += 3) {
      ReplyReader reader;
      reader.Feed(stream.substr(0, cut1));
      reader.Feed(stream.substr(cut1, cut2 - cut1));
      reader.Feed(stream.substr(cut2));
      std::vector<Reply> got = ReadAll(reader);
      ASSERT_EQ(got.size(), 3u) << cut1 << "," << cut2;
      EXPECT_EQ(got[0].code, 220);
      EXPECT_EQ(got[0].lines.size(), 2u);
      EXPECT_EQ(got[1].Text(), "331 Password required");
      // Three lines, because "501-y" sits inside the 500 block and only "500 z" ends it.
      EXPECT_EQ(got[2].lines.size(), 3u);
    }
  }
}

TEST(ReplyReader, StrayTextBetweenRepliesIsSkipped) {
  // Every line before "220 ok" is dropped: an empty line, text without a code, "12" with only two
  // digits, and "1234" whose fourth character is not a blank or hyphen.
  std::vector<Reply> got = Parse("\r\nhello there\r\n12 short\r\n1234 no blank\r\n220 ok\r\n");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, 220);
}

TEST(ReplyReader, OverlongLinesAndBlocksStayBounded) {
  std::string stream = "500 " + std::string(3 * ReplyReader::kMaxLine, 'x') + "\r\n";
  stream += "211-start\r\n";
  for (int i = 0; i < 5000; ++i) stream += " line\r\n";
  stream += "211 end\r\n226 next\r\n";
  std::vector<Reply> got = Parse(stream);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].code, 500);
  // The oversized line comes back cut to exactly kMaxLine characters instead of failing or being
  // split into more replies.
  EXPECT_EQ(got[0].Text().size(), ReplyReader::kMaxLine);
  EXPECT_EQ(got[1].code, 211);
  // The 5000-line block is kept to at most kMaxLines lines plus its closing line, and the reply
  // after it still arrives intact.
  EXPECT_LE(got[1].lines.size(), ReplyReader::kMaxLines + 1);
  EXPECT_EQ(got[1].Text(), "211 end");
  EXPECT_EQ(got[2].code, 226);
}

// What the reader holds is counted as replies come and go: the client gives
// up on a server that piles them up.
TEST(ReplyReader, CountsTheRepliesItHolds) {
  ReplyReader reader;
  reader.Feed("150 Opening.\r\n226-Done\r\n226 Bye.\r\n200 A");
  EXPECT_EQ(reader.Held(), 2u);
  // Line ends are not counted, and the unfinished "200 A" is not held until the "\n" fed below
  // completes it.
  EXPECT_EQ(reader.HeldBytes(), std::string("150 Opening.226-Done226 Bye.").size());
  Reply reply;
  ASSERT_TRUE(reader.Next(reply));
  EXPECT_EQ(reader.Held(), 1u);
  EXPECT_EQ(reader.HeldBytes(), std::string("226-Done226 Bye.").size());
  reader.Feed("\n");
  EXPECT_EQ(reader.Held(), 2u);
  EXPECT_EQ(reader.HeldBytes(), std::string("226-Done226 Bye.200 A").size());
  reader.Clear();
  EXPECT_EQ(reader.Held(), 0u);
  EXPECT_EQ(reader.HeldBytes(), 0u);
}

TEST(ReplyReader, GarbageNeverCrashes) {
  uint32_t seed = 12345;
  ReplyReader reader;
  for (int round = 0; round < 2000; ++round) {
    std::string chunk;
    size_t n = (seed >> 8) % 200;
    for (size_t i = 0; i < n; ++i) {
      // A fixed linear congruential generator, so each run feeds the same pseudo-random chunks and
      // a failure can be replayed.
      seed = seed * 1103515245u + 12345u;
      // Mostly digits, blanks, hyphens and line ends, so that codes form.
      static const char kAlphabet[] = "0123456789 -\r\n\r\nab\x5c\xff";
      // sizeof minus one leaves out the string's terminating NUL. The repeated "\r\n" makes line
      // ends more likely than other characters.
      chunk += kAlphabet[(seed >> 16) % (sizeof kAlphabet - 1)];
    }
    reader.Feed(chunk);
    Reply r;
    while (reader.Next(r)) {
      ASSERT_GE(r.code, 0);
      ASSERT_LE(r.code, 999);
      ASSERT_FALSE(r.lines.empty());
    }
  }
}

TEST(AnnouncedSize, NumberBeforeTheWordBytes) {
  struct Case {
    std::vector<std::string> lines;
    int64_t want;
  };
  // By these cases, the size is the number right before "bytes" in any letter case, with or
  // without a blank. It is 0 when no number precedes the word, and 0 when the number is too large
  // to fit. Leading zeros are accepted.
  const Case cases[] = {
      {{"150 Opening BINARY mode data connection for f (12640 bytes)."}, 12640},
      {{"150 File status okay (12640 BYTES)"}, 12640},
      {{"125 Transfer starting, 7Bytes"}, 7},
      {{"150 3 files, 300 bytes in all"}, 300},
      {{"150 File status okay. About to open data connection."}, 0},
      {{"150 bytes follow"}, 0},
      {{"150 many bytes (0 bytes)"}, 0},
      {{"150 (99999999999999999999 bytes)"}, 0},
      {{"150 (000000000000000000000042 bytes)"}, 42},
      {{"150-first line", "150 second line 5000000000 bytes"}, 5000000000},
  };
  for (const Case& c : cases) {
    Reply r;
    r.code = 150;
    r.lines = c.lines;
    EXPECT_EQ(ftp::AnnouncedSize(r), c.want) << c.lines.back();
  }
}

TEST(RefusesAsUnsupported, OnlyMultiLineRepliesWithCodes500To502) {
  struct Case {
    std::vector<std::string> lines;
    bool want;
  };
  const Case cases[] = {
      {{"500 not understood"}, false},
      {{"550-No such file", "550 end"}, false},
      {{"550-No such file", "501-bad", "550 end"}, true},
      {{"500-x", "500 y"}, true},
      {{"502-x", " 500 indented", "502 y"}, true},
      {{"503-x", "503 y"}, false},
      {{"226-x", "226 y"}, false},
  };
  for (const Case& c : cases) {
    Reply r;
    r.lines = c.lines;
    // The code is set from the last line with LineCode, as the reader does for a finished block.
    r.code = ftp::LineCode(c.lines.back());
    EXPECT_EQ(ftp::RefusesAsUnsupported(r), c.want) << c.lines.front();
  }
}

}  // namespace
