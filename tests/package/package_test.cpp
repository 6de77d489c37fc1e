#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/program_copy.h"
#include "tests/window/xvfb_display.h"

namespace fs = std::filesystem;

namespace {

const std::string Package = BRAMBLEBY_PACKAGE;

// The installed program runs on a display of the tests' own when there is none.
class TDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartXvfbIfNoDisplay(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new TDisplayEnvironment);
const fs::path Source = BRAMBLEBY_SOURCE;

struct TRun {
  int status;
  std::string output;
  std::string errorOutput;
};

// Runs a command found on the PATH and waits for it; the status is its exit code, -1 when it
// could not be started or did not exit.
TRun RunCommand(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  gchar* output = nullptr;
  gchar* errorOutput = nullptr;
  gint waitStatus = 0;
  TRun run{-1, "", ""};
  if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output,
                   &errorOutput, &waitStatus, nullptr)) {
    if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
    run.output = output;
    run.errorOutput = errorOutput;
  }
  g_free(output);
  g_free(errorOutput);
  return run;
}

std::string Field(const char* name) {
  std::string value = RunCommand({"dpkg-deb", "--field", Package, name}).output;
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The text between `before` and the next `after` in `text`; empty when `before` is not there.
std::string Between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t start = text.find(before);
  if (start == std::string::npos) return {};
  const std::size_t from = start + before.size();
  return text.substr(from, text.find(after, from) - from);
}

}  // namespace

TEST(DebianPackage, DependsOnItsLibrariesAndOnAFontForChinese) {
  const std::string depends = Field("Depends");
  for (const char* library : {"libgtkmm-4.0-0 (", "libwebkitgtk-6.0-4 (", "libc6 ("}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  }
  EXPECT_NE(depends.find("fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei"),
            std::string::npos)
      << depends;
}

TEST(DebianPackage, NamesTheVersionOfTheBuildAsItsChangelogAndMetainfoDo) {
  EXPECT_EQ(Field("Version"), BRAMBLEBY_VERSION);
  EXPECT_EQ(
      RunCommand({"dpkg-parsechangelog", "-l", Source / "packaging/changelog", "-S", "Version"})
          .output,
      BRAMBLEBY_VERSION "\n");
  const std::string metainfo =
      ReadAll(Source / "resources/org.brambleby.Brambleby.metainfo.xml.in");
  EXPECT_EQ(Between(metainfo, "<release version=\"", "\""), BRAMBLEBY_VERSION);
}

// Whatever it needs that is not installed yet comes from the archive that this system uses; on a
// system where a version of it is installed already, the install of this one is planned too.
TEST(DebianPackage, ItsDependenciesAreFoundOnThisSystem) {
  // Without the package lock, which an install elsewhere may hold for a while.
  const TRun run = RunCommand(
      {"apt-get", "--simulate", "--reinstall", "-o", "Debug::NoLocking=1", "install", Package});
  EXPECT_EQ(run.status, 0) << run.output << run.errorOutput;
  // "Inst brambleby (1.2 ...)", or with the installed version: "Inst brambleby [1.1] (1.2 ...)".
  const std::string planned = Between(run.output, "Inst brambleby ", "\n");
  EXPECT_NE(planned.find("(" BRAMBLEBY_VERSION " "), std::string::npos) << run.output;
}

// The package installed by dpkg into a folder of the test's own, with a database of its own:
// no system file changes, and the libraries it depends on are taken as there.
class InstalledPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brambleby-root-XXXXXX";
    root_ = mkdtemp(pattern);
    // Open to the user without root who runs the program there.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(root_ / "var/lib/dpkg/info");
    fs::create_directories(root_ / "var/lib/dpkg/updates");
    std::ofstream(root_ / "var/lib/dpkg/status");
    const TRun run = Dpkg({"--install", Package});
    ASSERT_EQ(run.status, 0) << run.output << run.errorOutput;
  }
  void TearDown() override { fs::remove_all(root_); }

  TRun Dpkg(std::vector<std::string> arguments) {
    std::vector<std::string> command{"dpkg", "--root=" + root_.string(), "--force-depends",
                                     "--force-not-root", "--log=/dev/null"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command);
  }

  // Every file under the root but dpkg's own database, with its permission bits.
  std::set<std::pair<std::string, fs::perms>> Files() const {
    std::set<std::pair<std::string, fs::perms>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      const std::string path = fs::relative(entry.path(), root_).string();
      if (entry.is_regular_file() && path.rfind("var/lib/dpkg/", 0) != 0) {
        files.emplace(path, entry.status().permissions());
      }
    }
    return files;
  }

  fs::path root_;
};

const char* const IconSizes[] = {"16", "22", "24", "32",  "36",  "48",
                                 "64", "72", "96", "128", "192", "256"};

// A PNG's width and height, from its header.
std::pair<unsigned, unsigned> PngSize(const fs::path& path) {
  const std::string bytes = ReadAll(path).substr(0, 24);
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {};
  const auto number = [&bytes](std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {number(16), number(20)};
}

TEST_F(InstalledPackageTest, HoldsTheProgramAndWhatTheDesktopNeeds) {
  constexpr fs::perms Program = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
  constexpr fs::perms Data = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read;
  std::set<std::pair<std::string, fs::perms>> expected{
      {"usr/bin/brambleby", Program},
      // The page's process loads it: the console's messages come from there.
      {"usr/lib/brambleby/web-extensions/libbrambleby-console.so", Data},
      {"usr/share/applications/org.brambleby.Brambleby.desktop", Data},
      {"usr/share/metainfo/org.brambleby.Brambleby.metainfo.xml", Data},
      {"usr/share/icons/hicolor/scalable/apps/org.brambleby.Brambleby.svg", Data},
      {"usr/share/icons/hicolor/symbolic/apps/org.brambleby.Brambleby-symbolic.svg", Data},
      {"usr/share/man/man1/brambleby.1.gz", Data},
      {"usr/share/doc/brambleby/copyright", Data},
      {"usr/share/doc/brambleby/changelog.gz", Data},
      {"usr/share/doc/brambleby/README.md.gz", Data},
  };
  for (const auto& screenshot : fs::directory_iterator(Source / "resources/screenshots")) {
    expected.emplace("usr/share/doc/brambleby/screenshots/" + screenshot.path().filename().string(),
                     Data);
  }
  for (const char* size : IconSizes) {
    expected.emplace(std::string("usr/share/icons/hicolor/") + size + "x" + size +
                         "/apps/org.brambleby.Brambleby.png",
                     Data);
  }
  EXPECT_EQ(Files(), expected);
}

TEST_F(InstalledPackageTest, EachIconHasTheSizeOfItsFolder) {
  for (const char* size : IconSizes) {
    const std::string folder = std::string(size) + "x" + size;
    const auto pixels = static_cast<unsigned>(std::stoul(size));
    EXPECT_EQ(
        PngSize(root_ / "usr/share/icons/hicolor" / folder / "apps/org.brambleby.Brambleby.png"),
        std::make_pair(pixels, pixels))
        << folder;
  }
}

// Each screenshot that the metainfo names for software centres is in the package, at the size
// that the metainfo gives.
TEST_F(InstalledPackageTest, HoldsEachScreenshotOfTheMetainfoAtItsSize) {
  const std::string metainfo =
      ReadAll(root_ / "usr/share/metainfo/org.brambleby.Brambleby.metainfo.xml");
  const std::string image = "<image type=\"source\"";
  std::size_t named = 0;
  for (std::size_t at = metainfo.find(image); at != std::string::npos;
       at = metainfo.find(image, at + 1), ++named) {
    const std::string element = metainfo.substr(at, metainfo.find("</image>", at) - at);
    const std::string url = element.substr(element.find('>') + 1);
    const fs::path file =
        root_ / "usr/share/doc/brambleby/screenshots" / url.substr(url.rfind('/') + 1);
    EXPECT_TRUE(url.starts_with("https://")) << url;
    const auto attribute = [&element](const std::string& name) {
      return static_cast<unsigned>(std::stoul(Between(element, name + "=\"", "\"")));
    };
    EXPECT_EQ(PngSize(file), std::make_pair(attribute("width"), attribute("height"))) << file;
  }
  EXPECT_GT(named, 0u) << "no screenshot in the metainfo";
}

TEST_F(InstalledPackageTest, TheInstalledProgramRuns) {
  const TRun run = RunCommand({(root_ / "usr/bin/brambleby").string(), "--version"});
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.output, "Brambleby " BRAMBLEBY_VERSION "\n");
}

// Installed by root, the program lies in a folder that its user may not write: it keeps its
// state in the user's state folder.
TEST_F(InstalledPackageTest, RunsAsAUserWithoutRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "installed by its own user, the program's folder is theirs";
  TProgramCopy program(root_ / "usr/bin/brambleby");
  std::string why;
  if (!program.Install(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(program.Start()) << program.ErrorOutput();
  EXPECT_EQ(program.Caption(), "编辑代码后用 F5 刷新显示");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  EXPECT_EQ(ReadAll(program.StateFile()), TemplateStateFile());
  EXPECT_FALSE(fs::exists(root_ / "usr/bin/brambleby.dat"));
}

// The desktop finds the program, its icon and its window through the entry, and the software
// centre finds the entry through the metainfo.
TEST_F(InstalledPackageTest, TheDesktopEntryNamesWhatThePackageHolds) {
  const fs::path entry = root_ / "usr/share/applications/org.brambleby.Brambleby.desktop";
  GKeyFile* file = g_key_file_new();
  ASSERT_TRUE(g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr));
  const auto value = [file](const char* key) {
    gchar* text = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
    std::string result = text ? text : "";
    g_free(text);
    return result;
  };
  EXPECT_TRUE(fs::exists(root_ / "usr/bin" / value("Exec"))) << value("Exec");
  EXPECT_TRUE(
      fs::exists(root_ / "usr/share/icons/hicolor/scalable/apps" / (value("Icon") + ".svg")))
      << value("Icon");
  // GLib names the window's class after the program it runs as.
  EXPECT_EQ(value("StartupWMClass"), value("Exec"));
  g_key_file_free(file);

  const std::string metainfo =
      ReadAll(root_ / "usr/share/metainfo/org.brambleby.Brambleby.metainfo.xml");
  EXPECT_EQ(Between(metainfo, "<launchable type=\"desktop-id\">", "<"), entry.filename());
  EXPECT_EQ(Between(metainfo, "<id>", "<") + ".desktop", entry.filename());
}

TEST_F(InstalledPackageTest, RemovesCleanly) {
  const TRun run = Dpkg({"--purge", "brambleby"});
  EXPECT_EQ(run.status, 0) << run.output << run.errorOutput;
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(fs::exists(root_ / "usr"));
}
