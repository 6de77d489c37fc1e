#include "persistence/state_file_owner.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/state_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ThisProcess() {
  return "process " + std::to_string(getpid()) + " on " + g_get_host_name();
}

TEST(StateFileOwnerTest, TheFirstCopyOwnsTheFileAndASecondLearnsWhoDoes) {
  TStateFolder state;
  {
    const TStateFileOwner first(state.path);
    EXPECT_TRUE(first.Owns());
    EXPECT_EQ(state.Entries(), std::vector<std::string>{".brambleby.dat.lock"});
    // A lock belongs to an open file, so a second one taken in this process stands for a second
    // copy of the program.
    const TStateFileOwner second(state.path);
    EXPECT_FALSE(second.Owns());
    EXPECT_EQ(second.Holder(), ThisProcess());
  }
  EXPECT_TRUE(state.Entries().empty()) << "the lock file outlived its owner";
  EXPECT_TRUE(TStateFileOwner(state.path).Owns());
}

TEST(StateFileOwnerTest, TheLockFileOfAKilledCopyIsTakenOver) {
  TStateFolder state;
  WriteAll(state.folder / ".brambleby.dat.lock", "4242 elsewhere\n");
  const TStateFileOwner owner(state.path);
  EXPECT_TRUE(owner.Owns());
  EXPECT_EQ(ReadAll(state.folder / ".brambleby.dat.lock"),
            std::to_string(getpid()) + " " + g_get_host_name() + "\n");
}

TEST(StateFileOwnerTest, ALockFileThatDoesNotSayWhoHoldsItNamesNobody) {
  TStateFolder state;
  const TStateFileOwner first(state.path);
  for (const std::string record :
       {"", "12 \n", " host\n", "x1 host\n", "12 host; rm -rf ~\n", "12 host"}) {
    WriteAll(state.folder / ".brambleby.dat.lock", record);
    const TStateFileOwner second(state.path);
    EXPECT_FALSE(second.Owns());
    EXPECT_EQ(second.Holder(), "") << record;
  }
}

// A lock file that another copy has put in the place of this one's since is the other copy's:
// this one leaves it as it ends.
TEST(StateFileOwnerTest, AnOwnerEndsWithoutRemovingALockFileThatIsNotItsOwn) {
  TStateFolder state;
  const fs::path lock = state.folder / ".brambleby.dat.lock";
  {
    const TStateFileOwner owner(state.path);
    ASSERT_TRUE(owner.Owns());
    fs::rename(lock, state.folder / "moved");
    WriteAll(lock, "4242 elsewhere\n");
  }
  EXPECT_EQ(ReadAll(lock), "4242 elsewhere\n");
}

TEST(StateFileOwnerTest, AFolderWithoutRoomForALockLeavesTheFileToThisCopy) {
  TStateFolder state;
  EXPECT_TRUE(TStateFileOwner((state.folder / "missing" / "brambleby.dat").string()).Owns());
  // A directory in the lock file's place: no lock can be had there.
  fs::create_directory(state.folder / ".brambleby.dat.lock");
  EXPECT_TRUE(TStateFileOwner(state.path).Owns());
  EXPECT_TRUE(fs::is_directory(state.folder / ".brambleby.dat.lock"));
}

TEST(StateFileOwnerTest, TheLockNameOfALongNameFitsAndStaysApart) {
  const std::string stem(240, 'n');
  const std::string a = OwnerLockName(stem + "a.dat", NAME_MAX),
                    b = OwnerLockName(stem + "b.dat", NAME_MAX);
  EXPECT_EQ(OwnerLockName("brambleby.dat", NAME_MAX), ".brambleby.dat.lock");
  EXPECT_LE(a.size(), std::size_t{NAME_MAX});
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.starts_with("." + stem));
  EXPECT_TRUE(a.ends_with(".dat.lock"));
  // A name of two-byte characters is cut where one begins.
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "é";
  const std::string wide = OwnerLockName(accented + ".dat", NAME_MAX);
  EXPECT_LE(wide.size(), std::size_t{NAME_MAX});
  EXPECT_TRUE(g_utf8_validate(wide.data(), static_cast<gssize>(wide.size()), nullptr));

  TStateFolder state;
  const std::string path = (state.folder / (stem + "a.dat")).string();
  const TStateFileOwner first(path);
  EXPECT_TRUE(first.Owns());
  EXPECT_FALSE(TStateFileOwner(path).Owns());
}

}  // namespace
