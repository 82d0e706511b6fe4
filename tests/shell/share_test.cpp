// Sharing a screenshot and the developer's screenshot keys, played through taps and keys: the
// share control writes "shared img.png" (the whole screen, RGB without alpha) to the cache
// folder and hands it to the share sheet, whose answer is logged; the desktop's sheet saves a
// copy in the pictures folder or opens the folder; G and H write numbered PNGs named after
// the product into the data folder.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/share/ShareSheetPopUp.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using mltest::GameHarness;
using mltest::ScopedEnv;

struct PngHeader {
  uint32_t w = 0, h = 0;
  int bitDepth = 0, colourType = -1;
};

// The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, depth, type.
std::optional<PngHeader> ReadPngHeader(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 26> b{};
  in.read(reinterpret_cast<char*>(b.data()), b.size());
  if (!in || b[1] != 'P' || b[12] != 'I' || b[13] != 'H') return std::nullopt;
  auto be = [&](int at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  return PngHeader{be(16), be(20), b[24], b[25]};
}

// The home screen with today's reward claimed, so nothing opens over it.
void OpenHome(GameHarness& h) {
  ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.Step(2);
}

ml::ScriptedShareSheet& UseScriptedSheet(GameHarness& h) {
  auto sheet = std::make_unique<ml::ScriptedShareSheet>();
  ml::ScriptedShareSheet& out = *sheet;
  ml::ShareSheetSystem::Of(h.engine()).service = std::move(sheet);
  return out;
}

// Error lines that name `text` somewhere in them.
int ErrorLinesNaming(const std::string& text) {
  int n = 0;
  for (const auto& line : ml::Log::Captured())
    n += line.level == ml::Log::Level::Error && line.text.find(text) != std::string::npos;
  return n;
}

fs::path SharedFile() {
  return fs::path(ml::Paths::CachePath()) / "shared img.png";
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Share, FromHomeTheWholeScreenGoesToTheSheetAsAnRgbPngAndTheAnswerIsLogged) {
  GameHarness h{mltest::HarnessOptions{.size = {270, 480}, .loadScene = false}};
  OpenHome(h);
  ml::ScriptedShareSheet& sheet = UseScriptedSheet(h);

  h.StepSeconds(0.4f);  // past the last tap's press block

  ASSERT_TRUE(h.TapObject("ShareButton"));
  h.StepSeconds(0.1f);
  ASSERT_EQ(sheet.requests.size(), 1u) << "captured at the end of the tap's frame, then shown";
  const ml::ShareRequest& request = sheet.requests[0];
  ASSERT_EQ(request.files().size(), 1u);
  EXPECT_EQ(fs::path(request.files()[0].path), SharedFile());
  EXPECT_EQ(request.files()[0].type, "");
  EXPECT_EQ(request.subject(), "My Game");
  EXPECT_EQ(request.text(), "Check it out!");
  std::optional<PngHeader> png = ReadPngHeader(SharedFile());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 270u);
  EXPECT_EQ(png->h, 480u);
  EXPECT_EQ(png->bitDepth, 8);
  EXPECT_EQ(png->colourType, 2) << "truecolour, no alpha";

  // Cancelling still logs the sheet's answer.
  ASSERT_TRUE(sheet.Answer(ml::ShareResult::NotShared));
  EXPECT_TRUE(GameHarness::Logged("Share result: NotShared, selected app: "));

  // A second share replaces the file and leaves no other behind.
  h.Step(20);
  h.StepSeconds(0.4f);  // past the last tap's press block
  ASSERT_TRUE(h.TapObject("ShareButton"));
  h.StepSeconds(0.1f);
  ASSERT_EQ(sheet.requests.size(), 2u);
  ASSERT_TRUE(sheet.Answer(ml::ShareResult::Shared, "org.example.mail"));
  EXPECT_TRUE(GameHarness::Logged("Share result: Shared, selected app: org.example.mail"));
  EXPECT_EQ(FilesIn(SharedFile().parent_path()), std::vector<fs::path>{SharedFile()});
}

TEST(Share, AFileThatCannotBeWrittenShowsNoSheetAndSaysWhichFile) {
  GameHarness h{mltest::HarnessOptions{.size = {270, 480}, .loadScene = false}};
  OpenHome(h);
  ml::ScriptedShareSheet& sheet = UseScriptedSheet(h);
  // A folder where the file should be.
  fs::create_directories(SharedFile());
  h.StepSeconds(0.4f);  // past the last tap's press block
  ASSERT_TRUE(h.TapObject("ShareButton"));
  h.StepSeconds(0.1f);
  h.Step();
  EXPECT_TRUE(sheet.requests.empty());
  EXPECT_EQ(ErrorLinesNaming(SharedFile().string()), 1);
}

TEST(Share, APlantedLinkBesideThePictureNeverRedirectsIt) {
  // The share control's picture and the developer's G key, each with a link planted at the
  // old ".part" name and at this process's temporary name, pointing at a file of the player's.
  const struct {
    const char* what;
    std::function<fs::path(GameHarness&)> file;  // where the picture goes
    std::function<void(GameHarness&)> take;
  } pictures[] = {
      {"the shared picture", [](GameHarness&) { return SharedFile(); },
       [](GameHarness& h) {
         h.StepSeconds(0.4f);  // past the last tap's press block
         EXPECT_TRUE(h.TapObject("ShareButton"));
         h.StepSeconds(0.1f);
       }},
      {"a developer screenshot",
       [](GameHarness& h) { return h.dataDir() / "Missing Line_ScreenShot-270X480-0.png"; },
       [](GameHarness& h) { h.Key(ml::Key::G); }},
  };
  for (const auto& picture : pictures) {
    for (const char* planted : {".part", ".tmp"}) {
      mltest::TempDir elsewhere;
      GameHarness h{mltest::HarnessOptions{.size = {270, 480}, .loadScene = false}};
      OpenHome(h);
      UseScriptedSheet(h);
      const fs::path victim = elsewhere.path() / "notes.txt";
      std::ofstream(victim) << "the player's notes";
      const fs::path target = picture.file(h);
      fs::create_symlink(victim, planted == std::string(".part")
                                     ? fs::path(target.string() + ".part")
                                     : ml::TemporaryPathFor(target));
      picture.take(h);
      std::string notes, error;
      ASSERT_TRUE(ml::ReadWholeFile(victim, notes, error));
      EXPECT_EQ(notes, "the player's notes") << picture.what << ", link at " << planted;
      EXPECT_TRUE(ReadPngHeader(target)) << picture.what << ", link at " << planted;
      EXPECT_FALSE(fs::is_symlink(target));
    }
  }
}

TEST(Share, TheDesktopSheetSavesCopiesInThePicturesFolderAndOpensTheFolder) {
  mltest::TempDir home;
  ScopedEnv homeEnv("HOME", home.path().c_str());
  ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  GameHarness h{mltest::HarnessOptions{.size = {270, 480}, .loadScene = false}};
  OpenHome(h);
  const fs::path folder = home.path() / "Pictures";

  // Twice: the second copy takes a name of its own, the first one stays.
  for (int n = 1; n <= 2; ++n) {
    h.StepSeconds(0.4f);  // past the last tap's press block
    ASSERT_TRUE(h.TapObject("ShareButton"));
    ASSERT_TRUE(h.WaitUntilShown("PopUpShare", 1.0f));
    ASSERT_TRUE(h.TapObject("SaveToPictures"));
    h.Step();
    std::vector<fs::path> saved = FilesIn(folder);
    ASSERT_EQ(saved.size(), static_cast<size_t>(n));
    for (const fs::path& file : saved) {
      EXPECT_EQ(file.extension(), ".png");
      EXPECT_EQ(fs::file_size(file), fs::file_size(SharedFile()));
    }
    EXPECT_NE(h.Find("ShareSheet/PopUpShare/Card/Where")
                  ->GetComponent<ml::Text>()
                  ->text.find(folder.string()),
              std::string::npos)
        << "the sheet says where the copy went";
    EXPECT_EQ(ml::Log::Count("Share result: Shared, selected app: pictures"), n);
    ASSERT_TRUE(h.TapObject("DoneShare"));
    h.Step();
    EXPECT_FALSE(h.Find("ShareSheet"));
  }

  // Open folder: the folder that holds the file, as one argument to the opener.
  auto* sheet =
      dynamic_cast<scenes::ShareSheetPopUp*>(ml::ShareSheetSystem::Of(h.engine()).service.get());
  ASSERT_TRUE(sheet);
  std::vector<fs::path> opened;
  sheet->openFolder = [&](const fs::path& f, std::string&) {
    opened.push_back(f);
    return true;
  };
  h.StepSeconds(0.4f);  // past the last tap's press block
  ASSERT_TRUE(h.TapObject("ShareButton"));
  ASSERT_TRUE(h.WaitUntilShown("PopUpShare", 1.0f));
  ASSERT_TRUE(h.TapObject("OpenFolder"));
  EXPECT_EQ(opened, std::vector<fs::path>{SharedFile().parent_path()});
  EXPECT_TRUE(GameHarness::Logged("Share result: Shared, selected app: file-manager"));
  ASSERT_TRUE(h.TapObject("DoneShare"));
  h.Step();

  // Cancel answers NotShared; a sheet closed by leaving the scene does too.
  h.StepSeconds(0.4f);  // past the last tap's press block
  ASSERT_TRUE(h.TapObject("ShareButton"));
  ASSERT_TRUE(h.WaitUntilShown("PopUpShare", 1.0f));
  ASSERT_TRUE(h.TapObject("CancelShare"));
  h.Step();
  EXPECT_FALSE(h.Find("ShareSheet"));
  h.StepSeconds(0.4f);  // past the last tap's press block
  ASSERT_TRUE(h.TapObject("ShareButton"));
  ASSERT_TRUE(h.WaitUntilShown("PopUpShare", 1.0f));
  h.engine().LoadScene(rules::kHomeBuildIndex);
  h.Step(2);
  EXPECT_EQ(ml::Log::Count("Share result: NotShared, selected app: "), 2);
  EXPECT_EQ(FilesIn(folder).size(), 2u);
}

TEST(Share, PicturesFolderFollowsTheDesktopsUserDirs) {
  mltest::TempDir home;
  const fs::path h = home.path();
  fs::create_directories(h / ".config");
  fs::create_directories(h / "cfg");
  struct Case {
    const char* env;       // XDG_PICTURES_DIR
    const char* userDirs;  // the line in ~/.config/user-dirs.dirs, or nullptr for no file
    bool configHome;       // the file under $XDG_CONFIG_HOME instead of ~/.config
    fs::path expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, h / "Pictures"},
      {nullptr, R"(XDG_PICTURES_DIR="$HOME/Bilder")", false, h / "Bilder"},
      {nullptr, R"(XDG_PICTURES_DIR="/srv/photos")", false, "/srv/photos"},
      {nullptr, R"(XDG_PICTURES_DIR="$HOME/Fotos")", true, h / "Fotos"},
      // Nothing else is expanded, and a relative path is not a folder.
      {nullptr, R"(XDG_PICTURES_DIR="$(touch x)/p")", false, h / "Pictures"},
      {nullptr, R"(XDG_PICTURES_DIR="Pics")", false, h / "Pictures"},
      {"/mnt/pics", R"(XDG_PICTURES_DIR="$HOME/Bilder")", false, "/mnt/pics"},
  };
  ScopedEnv homeEnv("HOME", h.c_str());
  for (const Case& c : cases) {
    ScopedEnv env("XDG_PICTURES_DIR", c.env);
    ScopedEnv config("XDG_CONFIG_HOME", c.configHome ? (h / "cfg").c_str() : nullptr);
    const fs::path file = (c.configHome ? h / "cfg" : h / ".config") / "user-dirs.dirs";
    fs::remove(h / ".config" / "user-dirs.dirs");
    fs::remove(h / "cfg" / "user-dirs.dirs");
    if (c.userDirs)
      std::ofstream(file)
          << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          << c.userDirs << "\n";
    std::string error;
    EXPECT_EQ(ml::desktop::PicturesFolder(error), c.expected)
        << (c.userDirs ? c.userDirs : "no file");
  }
  ScopedEnv noHome("HOME", nullptr);
  std::string error;
  EXPECT_TRUE(ml::desktop::PicturesFolder(error).empty());
  EXPECT_FALSE(error.empty());
}

// The developer's keys. A small screen, so that H's five-times picture stays small.
class ScreenShotKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ml::Settings::Reload();
    OpenHome(h);
  }
  void TearDown() override { ml::Settings::Reload(); }
  fs::path Data(const std::string& name) const { return h.dataDir() / name; }
  void KeysInOneFrame(std::initializer_list<ml::Key> keys) {
    for (ml::Key k : keys) {
      ml::InputEvent e;
      e.type = ml::InputEvent::Type::KeyDown;
      e.key = k;
      h.engine().PushEvent(e);
    }
    h.Step();
  }
  GameHarness h{mltest::HarnessOptions{.size = {108, 192}, .loadScene = false}};
};

TEST_F(ScreenShotKeys, GAndHWriteNumberedFilesOfTheScreenAndOfFiveTimesIt) {
  h.Key(ml::Key::G);
  h.Key(ml::Key::G);
  KeysInOneFrame({ml::Key::H, ml::Key::G});
  for (const char* name :
       {"Missing Line_ScreenShot-108X192-0.png", "Missing Line_ScreenShot-108X192-1.png",
        "Missing Line_ScreenShot-108X192-2.png"}) {
    std::optional<PngHeader> png = ReadPngHeader(Data(name));
    ASSERT_TRUE(png) << name;
    EXPECT_EQ(png->w, 108u);
    EXPECT_EQ(png->h, 192u);
    EXPECT_EQ(png->colourType, 2);
  }
  std::optional<PngHeader> high = ReadPngHeader(Data("Missing Line_HIGH_ScreenShot-108X192-3.png"));
  ASSERT_TRUE(high) << "G's first in a frame with both keys, then H's";
  EXPECT_EQ(high->w, 540u);
  EXPECT_EQ(high->h, 960u);
  EXPECT_EQ(ml::Prefs::GetInt("number"), 4);

  // The keys work in a level scene too, and the counter goes on.
  fixture::Boot(h, rules::LevelBuildIndex(1));
  h.Key(ml::Key::G);
  EXPECT_TRUE(fs::exists(Data("Missing Line_ScreenShot-108X192-4.png")));
}

TEST_F(ScreenShotKeys, AnUnsafeOrOverlongProductNameIsMadeSafeAndAFailedCaptureIsOneLine) {
  std::ofstream(Data("settings.json")) << R"({"productName": "../up/\u0001x..y"})";
  ml::Settings::Reload();
  h.Key(ml::Key::G);
  EXPECT_TRUE(fs::exists(Data("___up__x__y_ScreenShot-108X192-0.png")));
  EXPECT_FALSE(fs::exists(h.dataDir().parent_path() / "up"));

  // A name too long for the file system is shortened to fit, and the shot is taken.
  const std::string longName(300, 'L');
  std::ofstream(Data("settings.json")) << R"({"productName": ")" << longName << R"("})";
  ml::Settings::Reload();
  h.Key(ml::Key::G);
  const std::string tail = "_ScreenShot-108X192-1.png";
  const std::string fitted = std::string(ml::NameLimit(h.dataDir()) - tail.size(), 'L') + tail;
  EXPECT_TRUE(ReadPngHeader(Data(fitted))) << "a file of the longest name the folder takes";

  // A capture that cannot be written: one error line naming the file, and the game goes on.
  std::ofstream(Data("settings.json")) << R"({"productName": "Shot"})";
  ml::Settings::Reload();
  fs::create_directory(ml::TemporaryPathFor(Data("Shot_ScreenShot-108X192-2.png")));
  ml::Log::ClearCaptured();
  h.Key(ml::Key::G);
  EXPECT_EQ(ErrorLinesNaming("Shot_ScreenShot-108X192-2.png"), 1);
  EXPECT_EQ(ml::Prefs::GetInt("number"), 3);
  h.Step(5);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex);
}

TEST_F(ScreenShotKeys, AnEarlierScreenshotIsNeverReplaced) {
  const auto bytes = [](const fs::path& file) {
    std::string text, error;
    ml::ReadWholeFile(file, text, error);
    return text;
  };
  h.Key(ml::Key::G);
  h.Key(ml::Key::G);
  const std::string first = bytes(Data("Missing Line_ScreenShot-108X192-0.png"));
  ASSERT_FALSE(first.empty());

  // The preferences reset: the counter starts again at 0, and the shot takes the next free name.
  ml::Prefs::DeleteAll();
  h.Key(ml::Key::G);
  EXPECT_EQ(bytes(Data("Missing Line_ScreenShot-108X192-0.png")), first);
  EXPECT_TRUE(ReadPngHeader(Data("Missing Line_ScreenShot-108X192-2.png")));
  EXPECT_EQ(ml::Prefs::GetInt("number"), 3);

  // The counter at its largest, its name taken: the shot goes past it, the counter stays.
  ml::Prefs::SetInt("number", INT_MAX);
  std::ofstream(Data("Missing Line_ScreenShot-108X192-2147483647.png")) << "kept";
  h.Key(ml::Key::G);
  EXPECT_EQ(bytes(Data("Missing Line_ScreenShot-108X192-2147483647.png")), "kept");
  EXPECT_TRUE(ReadPngHeader(Data("Missing Line_ScreenShot-108X192-2147483648.png")));
  EXPECT_EQ(ml::Prefs::GetInt("number"), INT_MAX);
  h.Key(ml::Key::G);
  EXPECT_TRUE(ReadPngHeader(Data("Missing Line_ScreenShot-108X192-2147483649.png")));
}

TEST(Share, TheWonLevelOffersSharingBesideNextAndBackClosesTheSheet) {
  GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  fixture::Boot(h, rules::LevelBuildIndex(1));
  EXPECT_FALSE(h.Shown("ShareButton"));
  fixture::DrawSolution(h);
  ASSERT_TRUE(h.WaitUntilShown("ShareButton", 3.0f));
  h.StepSeconds(0.4f);  // past the last tap's press block
  ASSERT_TRUE(h.TapObject("ShareButton"));
  ASSERT_TRUE(h.WaitUntilShown("PopUpShare", 1.0f));
  EXPECT_TRUE(ReadPngHeader(SharedFile()));
  h.Key(ml::Key::Escape);
  h.Step();
  EXPECT_FALSE(h.Find("ShareSheet"));
  EXPECT_TRUE(GameHarness::Logged("Share result: NotShared, selected app: "));
  EXPECT_FALSE(h.Shown("SettingsPanel")) << "the back press closed the sheet and did no more";
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::LevelBuildIndex(1)) << "sharing is not Next";
}

}  // namespace
