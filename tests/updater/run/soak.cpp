// The soak: many update runs in a row in one process, against the scripted
// server "CHAOS" (a random fault, or none, at each retrieval) with stops and
// closes from the user's side at random points. After every run each product
// file is its old or its new content, the version record says the new
// version only when every file is new, and no receiving file is left.
//
// Not a test of every CI run: scripts/soak.sh builds and runs it (make soak).
// ZUB_SOAK_RUNS runs (default 500), ZUB_SOAK_SEED seeds both sides.
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

using namespace runtest;  // NOLINT: the fixture's helpers read as the test's own
using updater::TFrmMain;

// The release "full" of update_server.py: version 1.1, three files.
struct Product {
  std::string key;
  std::string old;
};
const Product kProducts[] = {
    {"a.dat", "old a.dat"}, {kBig5File, "old big5 file"}, {"empty.dat", "not empty before"}};

// What update_server.py serves under a key (its pattern(size, seed)); read
// back from the server's folder a Big5 name would not be found.
std::string NewContent(const std::string& key) {
  if (key == "empty.dat") return "";
  const size_t size = key == "a.dat" ? 12640 : 300000;
  const int seed = key == "a.dat" ? 1 : 2;
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 251);
  return bytes;
}

class Soak : public UpdateRunTest {
 protected:
  void ResetProduct() {
    for (const Product& p : kProducts) Write(dir_ / Big5Path(p.key), p.old);
    Write(dir_ / "Setting" / "ver.ini", "[ver]\r\nver=1.0\r\n");
    fs::remove(dir_ / "update.ini");
  }

  // The invariants after one run; false (with failures reported) when one
  // does not hold.
  bool Check(int run) {
    bool allNew = true;
    bool ok = true;
    for (const Product& p : kProducts) {
      const std::string now = Read(Big5Path(p.key));
      if (now == NewContent(p.key)) continue;
      allNew = false;
      if (now != p.old) {
        ADD_FAILURE() << "run " << run << ": " << p.key << " is neither old nor new (" << now.size()
                      << " bytes)";
        ok = false;
      }
    }
    const std::string version = Read(dir_ / "Setting" / "ver.ini");
    if (version == "[ver]\r\nver=1.1\r\n") {
      if (!allNew) {
        ADD_FAILURE() << "run " << run << ": version 1.1 recorded, not every file new";
        ok = false;
      }
    } else if (version != "[ver]\r\nver=1.0\r\n") {
      ADD_FAILURE() << "run " << run << ": version record " << version;
      ok = false;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.path().extension() == ".~zubdl") {
        ADD_FAILURE() << "run " << run << ": receiving file left: " << entry.path().string();
        ok = false;
      }
    }
    return ok;
  }
};

TEST_F(Soak, UpdateRunsWithFaultsKeepEveryFileWhole) {
  const int runs = EnvInt("ZUB_SOAK_RUNS") > 0 ? EnvInt("ZUB_SOAK_RUNS") : 500;
  const int port = EnvInt("ZUB_SCRIPTED_PORT_CHAOS");
  ASSERT_NE(port, 0) << "run through scripts/soak.sh";
  std::mt19937 rng(static_cast<unsigned>(EnvInt("ZUB_SOAK_SEED") + 7));
  std::map<std::string, int> ends;
  int violations = 0;
  const uint64_t begin = GetTickCount64();
  uint64_t longest = 0;

  for (int run = 1; run <= runs; ++run) {
    ResetProduct();
    WriteSetup(port, "full/");
    recorder_.boxes.clear();
    form_.reset();
    // The user's side: nothing, or a stop or a close at a random packet.
    const int userAction = static_cast<int>(rng() % 6);  // 0 stop, 1 close, else none
    const int atPacket = static_cast<int>(rng() % 4);
    const int retries = static_cast<int>(rng() % 3);
    const uint64_t start = GetTickCount64();

    TFrmMain& form = Start([](TFrmMain& f) { f.NMFTP1.TimeOut = 700; });
    int packets = 0;
    bool acted = false;
    auto packet = form.NMFTP1.OnPacketRecvd;
    form.NMFTP1.OnPacketRecvd = [&] {
      packet();
      if (userAction > 1 || acted || ++packets < atPacket) return;
      acted = true;
      if (userAction == 1) {
        PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
        ui::App().ProcessMessages();
      } else {
        form.FbtnStop.Click();
      }
    };
    // "更新", and again after a failure as a user would, a few times.
    for (int attempt = 0; attempt <= retries && form.ListReady && !form.Closed(); ++attempt) {
      form.FbtnUpdate.Click();
      if (form.FedtInfo.Text() == updater::EndText()) break;
    }

    std::string end;
    if (form.FedtInfo.Text() == updater::EndText()) {
      end = "installed";
    } else if (acted) {
      end = userAction == 1 ? "closed by the user" : "stopped by the user";
    } else if (!form.ListReady) {
      end = "list failed: " + form.FedtInfo.Text().substr(0, 90);
    } else {
      end = "file failed: " + form.FedtInfo.Text().substr(0, 90);
    }
    // Sizes and positions as "#", so that like ends count together.
    std::string kind;
    for (char c : end) {
      if (c < '0' || c > '9') {
        kind += c;
      } else if (kind.empty() || kind.back() != '#') {
        kind += '#';
      }
    }
    ++ends[kind];
    const uint64_t took = GetTickCount64() - start;
    if (took > longest) longest = took;
    if (!Check(run)) ++violations;
    form_.reset();
  }

  const double seconds = static_cast<double>(GetTickCount64() - begin) / 1000.0;
  std::printf("soak: %d runs in %.1f s (%.0f ms a run, longest %llu ms), %d with a violation\n",
              runs, seconds, 1000.0 * seconds / runs, static_cast<unsigned long long>(longest),
              violations);
  for (const auto& [end, count] : ends) std::printf("soak:   %5d  %s\n", count, end.c_str());
  EXPECT_EQ(violations, 0);
}

}  // namespace
