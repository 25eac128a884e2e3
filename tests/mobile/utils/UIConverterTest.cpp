// The UI symbol converter against a small movie with one child of every kind and against the
// real interface symbols, on a real storage (SQLite rows, files in a temporary cache folder):
// what each child becomes, when "complete" comes, that a second start bakes nothing, that
// converters of one symbol share one bake, and what becomes of a missing symbol, a damaged
// stored row and unreadable stored pictures.
#include "mobile/utils/UIConverter.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "data/Config.h"
#include "mobile/controller/StorageManager.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/UiLayoutRecord.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/io/ImageCodec.h"
#include "platform/movie/MovieLibrary.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "utils/DynamicAtlas.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

using testing_support::TempDir;
using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;
using vk::mobile::elements::ButtonExtended;
using vk::mobile::elements::TextFieldExtended;
using vk::mobile::utils::AssetManifest;
using vk::mobile::utils::UIConverter;
using vk::mobile::utils::UiLayoutRecord;
using vk::utils::DynamicAtlas;

namespace {

// The symbol that nearly all tests here convert. Its group, row and log lines keep this dotted
// name, while its stored files lose the dot and appear as TestPanel.png and TestPanel.xml.
constexpr const char* PANEL = "Test.Panel";

// Copies the global Config strings when the fixture is constructed, before SetUp changes them, and
// puts them back when the fixture is destroyed, after TearDown. Without it a switch such as
// GAME_WEB or a path into a deleted temporary folder would reach the next test.
struct ConfigGuard
{
    std::string storage = Config::APP_STORAGE, type = Config::GAME_TYPE, version = Config::VERSION,
                appId = Config::APP_ID;
    ~ConfigGuard()
    {
        Config::APP_STORAGE = storage;
        Config::GAME_TYPE = type;
        Config::VERSION = version;
        Config::APP_ID = appId;
    }
};

// Returns void because a fatal gtest assertion may stand only in a void function. It passes the
// file name along with the contents, and a failed load names the path.
void loadMovie(const fs::path& file)
{
    plat::MovieLoadResult result = plat::MovieLibrary::load(TempDir::read(file), file.filename().string());
    ASSERT_TRUE(result.ok()) << file;
}

// The fixture sets up one temporary storage, then the tests go through convert, waitReady and
// settleFiles in that order: make a converter, step the clock until it is ready, and let its files
// reach the folder. newRun replaces the services on the same folder, which is how a test tells
// what comes from memory and what from disk.
class UIConverterTest : public ::testing::Test
{
protected:
    // Conversion moves on as frames pass, and the tests step the frames themselves. A converter
    // that was just made is therefore still empty until this clock runs.
    testing_support::TestClock clock;
    testing_support::ClassRegistryScope classes;
    testing_support::LogCapture log;
    ConfigGuard config;
    TempDir temp;
    plat::Files files;
    plat::HttpClient http;

    // The order counts: the movies, Config values and folders have to be in place before newRun
    // creates the storage service on them.
    void SetUp() override
    {
        loadMovie(fs::path(TESSAROC_TEST_FIXTURES) / "ui" / "converter.svg");
        loadMovie(fs::path(TESSAROC_SOURCE_DIR) / "assets" / "swf" / "UIMain.svg");
        // The mobile type is what makes converters keep baked files. The web test at the end
        // overrides it after this.
        Config::GAME_TYPE = Config::GAME_MOBILE;
        Config::VERSION = "1.0.0";
        Config::APP_ID = "test.app";
        files.setStorageDirectory(temp / "storage");
        files.setCacheDirectory(temp / "cache");
        // The closing slash is needed because file names are appended to this string directly, as
        // in APP_STORAGE + "UIMainStatusBar.png".
        Config::APP_STORAGE = (temp / "cache" / "test.app" / "1.0.0").string() + "/";
        fs::create_directories(Config::APP_STORAGE);
        newRun();
    }
    void TearDown() override
    {
        // Pending writes are flushed while the temporary folder still exists; it goes later, with
        // the fixture's members.
        plat::Files::instance().flush();
        AssetCore::destroyInstance();
        // The service holds plain pointers to the members files and http, so it is released here,
        // before those members are destroyed.
        GameManager::storageManager.reset();
    }

    // A start of the game on the same storage: a new asset service and storage service.
    void newRun()
    {
        // The asset service must go too. An atlas left in its memory would serve the next
        // converter, and the stored pair would never be read.
        AssetCore::destroyInstance();
        // Released by hand first, since otherwise the assignment below would construct the new
        // service while the old one still exists on the same storage.
        GameManager::storageManager.reset();
        vk::mobile::controller::StorageManager::Options options;
        // Plain pointers to fixture members: the service must not outlive the fixture.
        options.files = &files;
        options.http = &http;
        options.credentialKeyFile = temp / "config" / "credentials.key";
        GameManager::storageManager = std::make_shared<vk::mobile::controller::StorageManager>(options);
    }

    // A converter of the symbol, its "complete" counted.
    std::shared_ptr<UIConverter> convert(const std::string& name, int* completions = nullptr)
    {
        // The lambda keeps the pointer and not the count, so the caller's int has to live until
        // "complete" has come or the converter is disposed. A null pointer means nobody is
        // counting.
        return std::make_shared<UIConverter>(name, [completions] {
            if (completions) {
                ++*completions;
            }
        });
    }
    // isReady turns true after the "complete" callbacks have run, so on return the children exist
    // and the completion is already counted. On a timeout the failure shows the symbol and the
    // captured log.
    void waitReady(const UIConverter& converter)
    {
        ASSERT_TRUE(clock.until([&] { return converter.isReady(); })) << converter.uiName() << log.text();
    }
    // For tests that care about the finished layout and not about the frames on the way to it.
    std::shared_ptr<UIConverter> built(const std::string& name)
    {
        auto converter = convert(name);
        waitReady(*converter);
        return converter;
    }
    // Lets the cache folder's writes land.
    void settleFiles()
    {
        // A converter can be ready before its picture and XML are on disk. Tests that look for the
        // files, damage them or start a new run call this first.
        ASSERT_TRUE(clock.until([] { return plat::Files::instance().pendingOperations() == 0; }, 20));
    }

    fs::path stored(const std::string& file) const { return fs::path(Config::APP_STORAGE) / file; }
    // Gives an empty string when there is no row, so a test that compares rows first checks that
    // the text is not empty, or two missing rows would count as equal.
    std::string storedRow(const std::string& name) const
    {
        auto row = GameManager::storageManager->queryUIData(name);
        return row ? row->layout : "";
    }
    std::shared_ptr<plat::TextureAtlas> atlasOf(const std::string& name) const
    {
        // Two different keys: the group goes by the full symbol name, the atlas inside it by the
        // name without its first dot. A missing group gives null.
        auto group = AssetCore::i().getGroup(name);
        return group ? group->getTextureAtlas(UIConverter::atlasName(name)) : nullptr;
    }
    // Keeps the order of the display list, so comparing two results checks which children exist
    // and also which lies above which.
    static std::vector<std::string> childNames(const plat::Sprite& sprite)
    {
        std::vector<std::string> names;
        for (const auto& child : sprite.children()) {
            names.push_back(child->name());
        }
        return names;
    }
};

} // namespace

TEST_F(UIConverterTest, TheAtlasIsNamedWithoutTheFirstDotAndStoredBesideTheRow)
{
    // Just the first dot goes: "UIMain.Popup.MergeAccount" keeps its second one, and a name
    // without a dot stays as it is.
    const struct
    {
        const char* uiName;
        const char* atlas;
    } cases[] = {{"UIMain.Popup.MergeAccount", "UIMainPopup.MergeAccount"},
                 {"Panel.QuestPanel", "PanelQuestPanel"},
                 {"QuestPanel", "QuestPanel"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UIConverter::atlasName(c.uiName), c.atlas) << c.uiName;
    }
    // The vector comparison fixes the order as well: the picture first, then its XML.
    EXPECT_EQ(UIConverter::bakedFiles("UIMain.StatusBar"),
              (std::vector<std::string>{Config::APP_STORAGE + "UIMainStatusBar.png",
                                        Config::APP_STORAGE + "UIMainStatusBar.xml"}));

    auto popup = built("UIMain.Popup.MergeAccount");
    // The files are written after the converter is ready, so the existence checks below need this
    // wait.
    settleFiles();
    EXPECT_EQ(popup->name(), "UIMain.Popup.MergeAccount");
    EXPECT_TRUE(fs::exists(stored("UIMainPopup.MergeAccount.png")));
    EXPECT_TRUE(fs::exists(stored("UIMainPopup.MergeAccount.xml")));
    auto row = GameManager::storageManager->queryUIData("UIMain.Popup.MergeAccount");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->version, Config::UI_VERSION);
    EXPECT_NE(atlasOf("UIMain.Popup.MergeAccount"), nullptr) << "the group is keyed by the symbol name";
}

// Goes through the fixture panel child by child. Ten records are stored and eight children are
// built from them; kind and name prefix together decide the class, as with "spinner" and
// "posList", two clips that become a picture and an empty placeholder.
TEST_F(UIConverterTest, EachChildBecomesWhatItsKindAndNameSay)
{
    auto panel = built(PANEL);
    std::shared_ptr<plat::TextureAtlas> atlas = atlasOf(PANEL);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(childNames(*panel), (std::vector<std::string>{"bg", "posList", "btnOk", "star", "starBig",
                                                            "spinner", "title", "note"}))
        << "in the editor's order; the static text and the library symbol build nothing";

    auto list = panel->child<plat::Sprite>("posList");
    ASSERT_NE(list, nullptr) << "an animated clip named pos... is a placeholder";
    EXPECT_EQ(list->numChildren(), 0);
    // A lookup by kind also accepts derived classes, so the cast on the real object is what rules
    // out a picture.
    EXPECT_EQ(dynamic_cast<plat::Image*>(list.get()), nullptr);
    EXPECT_DOUBLE_EQ(list->x(), 10);
    EXPECT_DOUBLE_EQ(list->y(), 30);

    auto ok = panel->child<ButtonExtended>("btnOk");
    ASSERT_NE(ok, nullptr) << "a shape named btn... is a button";
    // Frames are stored under the child's name plus "_00000" for the first one. Comparing the
    // pointers proves that the button uses the atlas texture itself and not a copy of it.
    EXPECT_EQ(ok->upState(), atlas->getTexture("btnOk_00000"));
    EXPECT_EQ(ok->downState(), nullptr);
    EXPECT_TRUE(ok->useHandCursor());
    // From here to the touchable check: the label style a converted button starts with. The text
    // stays empty until a screen sets it.
    EXPECT_EQ(ok->fontName(), "GameFont");
    EXPECT_TRUE(ok->fontBold());
    EXPECT_EQ(ok->fontSize(), 20);
    EXPECT_EQ(ok->fontColor(), 0xFFFFFFu);
    EXPECT_EQ(ok->text(), "");
    EXPECT_TRUE(ok->touchable());
    EXPECT_DOUBLE_EQ(ok->x(), 120);
    EXPECT_DOUBLE_EQ(ok->y(), 80);

    // Pictures land where the editor drew them: a stroke past the origin, a clip's common box.
    auto bg = panel->child<plat::Image>("bg");
    ASSERT_NE(bg, nullptr);
    // The picture spans -1 to 201, one unit beyond a 200 wide box on both sides. Placed at 0
    // instead, it would sit one unit too far right.
    EXPECT_DOUBLE_EQ(bg->x(), -1);
    EXPECT_DOUBLE_EQ(bg->width(), 202);
    auto spinner = panel->child<plat::Image>("spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->texture(), atlas->getTexture("spinner_00000"));
    // The span 155 to 185 is the box shared by the clip's frames, so the first frame lands where
    // it would lie while the clip plays.
    EXPECT_DOUBLE_EQ(spinner->x(), 155);
    EXPECT_DOUBLE_EQ(spinner->width(), 30);

    // Names that extend each other each take their own first frame.
    auto star = panel->child<plat::Image>("star");
    auto starBig = panel->child<plat::Image>("starBig");
    // "star" is a prefix of "starBig", so a search by bare prefix could return the wrong frame.
    // The widths 10 and 20 tell the two apart even if the texture names were mixed up.
    ASSERT_TRUE(star && starBig);
    EXPECT_EQ(star->texture(), atlas->getTexture("star_00000"));
    EXPECT_EQ(starBig->texture(), atlas->getTexture("starBig_00000"));
    EXPECT_DOUBLE_EQ(star->width(), 10);
    EXPECT_DOUBLE_EQ(starBig->width(), 20);

    auto title = panel->child<TextFieldExtended>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Title");
    EXPECT_EQ(title->fontName(), "GameFont");
    EXPECT_EQ(title->fontSize(), 18);
    EXPECT_EQ(title->color(), 0xFFE9A0u);
    EXPECT_FALSE(title->bold());
    EXPECT_TRUE(title->autoScale());
    EXPECT_FALSE(title->touchable());
    EXPECT_EQ(title->hAlign(), plat::HAlign::Left);
    // The box comes from the editor's field size and not from the measured text, which is why it
    // can be compared exactly.
    EXPECT_EQ(title->boxBounds().width, 150);
    EXPECT_EQ(title->boxBounds().height, 24);
    EXPECT_DOUBLE_EQ(title->x(), 20);
    EXPECT_DOUBLE_EQ(title->y(), 4);
    auto note = panel->child<TextFieldExtended>("note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->hAlign(), plat::HAlign::Center) << "a justified field is centred";

    // Every child has its record, those that build nothing too.
    auto records = UiLayoutRecord::parse(storedRow(PANEL));
    ASSERT_TRUE(records);
    // Records keep the editor's order: 6 is "title", 7 is "note", and 8 and 9 are the static text
    // and the symbol that build no child. Child indexes and record indexes agree just for the
    // first eight.
    ASSERT_EQ(records->size(), 10u);
    EXPECT_EQ((*records)[8].className, UiLayoutRecord::STATIC_TEXT);
    EXPECT_EQ((*records)[9].name, "badge");
    EXPECT_EQ((*records)[9].className, UiLayoutRecord::SYMBOL);
    EXPECT_EQ((*records)[6].hAlign, std::optional<std::string>("left"));
    EXPECT_FALSE((*records)[7].hAlign) << "justified: no hAlign";
}

TEST_F(UIConverterTest, CompleteComesOnceAFrameAfterTheBuildAndDropsItsListeners)
{
    // Follows the order of events frame by frame: the constructor leaves the panel empty, one
    // frame builds it, and the next one fires "complete", drops the listeners and makes it ready.
    int completions = 0;
    // Both flags start with the opposite of the expected value, so a callback that never ran would
    // fail the checks.
    bool readyInside = true;
    bool builtInside = false;
    std::shared_ptr<UIConverter> panel;
    // The callback reads the variable "panel", which is assigned after the constructor returns.
    // That works because "complete" never fires during construction.
    panel = std::make_shared<UIConverter>(PANEL, [&] {
        ++completions;
        readyInside = panel->isReady();
        builtInside = panel->isBuilt();
    });
    EXPECT_EQ(panel->name(), PANEL);
    EXPECT_EQ(panel->numChildren(), 0) << "empty until the build";
    // Waits for isBuilt and not isReady, in order to stop between the build and "complete".
    ASSERT_TRUE(clock.until([&] { return panel->isBuilt(); }));
    EXPECT_EQ(completions, 0) << "not in the frame of the build";
    EXPECT_FALSE(panel->isReady());
    clock.frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(readyInside) << "isReady is still false inside the callback";
    EXPECT_TRUE(builtInside) << "the children exist inside the callback";
    EXPECT_TRUE(panel->isReady());
    EXPECT_FALSE(panel->hasEventListener(plat::Event::COMPLETE));

    int late = 0;
    panel->addEventListener(plat::Event::COMPLETE, [&](plat::Event&) { ++late; });
    clock.frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(late, 0) << "a listener added after complete never runs";

    // A converter disposed before its build never builds nor completes.
    int never = 0;
    auto dropped = convert(PANEL, &never);
    // Disposed before a single frame has passed, so the build is still ahead. Five frames are more
    // than the build and its "complete" would take.
    dropped->dispose();
    clock.frames(5);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(dropped->numChildren(), 0);
}

TEST_F(UIConverterTest, ASecondStartDrawsNoVectors)
{
    // The counter is shared by the whole process and earlier tests have moved it, so only
    // differences from this value mean something.
    const int before = DynamicAtlas::bakeCount();
    auto first = built(PANEL);
    // The pair has to be on disk before newRun, or the second start would find nothing to read.
    settleFiles();
    EXPECT_EQ(DynamicAtlas::bakeCount() - before, 1) << "a fresh folder bakes once";
    const std::vector<std::string> names = childNames(*first);
    const std::string row = storedRow(PANEL);
    ASSERT_FALSE(row.empty());

    // The next start: a new asset service and storage on the same folder, and not even the
    // movie: everything comes from the stored pair and row.
    first.reset();
    newRun();
    // With the class gone from the registry, an attempt to draw or measure the symbol again would
    // end as a missing symbol and not pass unnoticed.
    plat::ClassRegistry::instance().remove(PANEL);
    auto second = built(PANEL);
    EXPECT_EQ(DynamicAtlas::bakeCount() - before, 1) << "nothing baked again";
    EXPECT_EQ(childNames(*second), names);
    auto ok = second->child<ButtonExtended>("btnOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->upState(), atlasOf(PANEL)->getTexture("btnOk_00000")) << "from the loaded atlas";
    EXPECT_DOUBLE_EQ(second->child<plat::Image>("bg")->x(), -1);
    // A start that reads a good row leaves its text as it was.
    EXPECT_EQ(storedRow(PANEL), row);
    EXPECT_FALSE(log.contains("ERROR")) << log.text();
}

TEST_F(UIConverterTest, ConvertersOfOneSymbolMadeInOneFrameShareOneBake)
{
    const int before = DynamicAtlas::bakeCount();
    int completions = 0;
    // No frame passes between the two constructors, so neither atlas nor row exists when the
    // second converter is made. It has to join the bake of the first.
    auto a = convert(PANEL, &completions);
    auto b = convert(PANEL, &completions);
    waitReady(*a);
    waitReady(*b);
    EXPECT_EQ(DynamicAtlas::bakeCount() - before, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(childNames(*a), childNames(*b));
    // The same texture object in both, so a second atlas with equal pixels would fail here.
    EXPECT_EQ(a->child<plat::Image>("bg")->texture(), b->child<plat::Image>("bg")->texture())
        << "one atlas for both";

    auto later = built(PANEL);
    EXPECT_EQ(DynamicAtlas::bakeCount() - before, 1) << "a later one finds the atlas in memory";
    EXPECT_EQ(childNames(*later), childNames(*a));
}

TEST_F(UIConverterTest, AMissingSymbolStillCompletesEmpty)
{
    // A symbol that cannot be found still runs through to "complete" with no children. Without
    // that, a screen waiting for its layout would never open.
    int completions = 0;
    auto missing = convert("Test.Missing", &completions);
    waitReady(*missing);
    EXPECT_EQ(completions, 1) << "the screen waiting for it opens";
    EXPECT_EQ(missing->numChildren(), 0);
    EXPECT_TRUE(log.contains("UIConverter :: build :: no symbol >> Test.Missing")) << log.text();
    EXPECT_TRUE(log.contains("class not found >> Test.Missing")) << "the look-up error itself";
    // With neither row nor picture stored, the empty result is not carried over to a later start.
    EXPECT_FALSE(GameManager::storageManager->queryUIData("Test.Missing")) << "nothing stored";
    EXPECT_FALSE(fs::exists(stored("TestMissing.png")));
}

// No new run here: the atlas stays in memory while the row is replaced under it. That separates
// the two repairs, measuring the symbol again and baking it again.
TEST_F(UIConverterTest, ADamagedRowIsMeasuredAgain)
{
    auto first = built(PANEL);
    const std::vector<std::string> names = childNames(*first);
    const std::string good = storedRow(PANEL);
    const int before = DynamicAtlas::bakeCount();
    // In order: broken JSON, an object where an array is expected, a number as name, a text as
    // coordinate, a text field without its text and format, one with a negative font size, and a
    // null record. The "0" for x must be refused as a whole, not turned into a number.
    const char* damaged[] = {
        "{not json",
        "{\"name\": \"bg\"}",
        "[{\"name\": 1, \"className\": \"shape\", \"x\": 0, \"y\": 0, \"width\": 1, \"height\": 1}]",
        "[{\"name\": \"bg\", \"className\": \"shape\", \"x\": \"0\", \"y\": 0, \"width\": 1, \"height\": 1}]",
        "[{\"name\": \"title\", \"className\": \"text_field\", \"x\": 0, \"y\": 0, \"width\": 1, \"height\": "
        "1}]",
        "[{\"name\": \"title\", \"className\": \"text_field\", \"x\": 0, \"y\": 0, \"width\": 1, \"height\": "
        "1, "
        "\"text\": \"\", \"textFormat\": {\"size\": -3, \"color\": 0}}]",
        "[null]",
    };
    for (const char* text : damaged) {
        GameManager::storageManager->saveUIData(PANEL, 2, text);
        auto again = built(PANEL);
        EXPECT_EQ(childNames(*again), names) << text;
        EXPECT_EQ(storedRow(PANEL), good) << "rewritten: " << text;
    }
    EXPECT_EQ(DynamicAtlas::bakeCount(), before) << "the atlas was fine: measured, not baked";

    // A row of another version is used as it stands.
    GameManager::storageManager->saveUIData(PANEL, 1,
                                            "[{\"name\": \"posOnly\", \"className\": \"shape\", \"x\": 3, "
                                            "\"y\": 4, \"width\": 5, \"height\": 6}]");
    auto old = built(PANEL);
    EXPECT_EQ(childNames(*old), std::vector<std::string>{"posOnly"});
}

TEST_F(UIConverterTest, UnreadableStoredPicturesAreBakedAndWrittenAgain)
{
    auto first = built(PANEL);
    settleFiles();
    const std::vector<std::string> names = childNames(*first);
    // The good bytes are kept to compare with after the repair, which works because baking the
    // same symbol gives the same files.
    const std::string png = TempDir::read(stored("TestPanel.png"));
    const std::string xml = TempDir::read(stored("TestPanel.xml"));
    first.reset();

    const struct
    {
        const char* file;
        // A picture cut in half and an XML that breaks off inside its first tag: both files exist,
        // so a check for existence alone would accept them.
        std::string bytes;
    } damages[] = {{"TestPanel.png", png.substr(0, png.size() / 2)},
                   {"TestPanel.xml", "<TextureAtlas imagePath="}};
    for (const auto& damage : damages) {
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // disk before the new run starts.
        std::ofstream(stored(damage.file), std::ios::binary | std::ios::trunc) << damage.bytes;
        newRun();
        const int before = DynamicAtlas::bakeCount();
        auto rebuilt = built(PANEL);
        settleFiles();
        // One bad file of the two is enough for a new bake, and both files must then match the
        // good bytes again. The second pass therefore starts from a sound pair.
        EXPECT_EQ(DynamicAtlas::bakeCount() - before, 1) << damage.file;
        EXPECT_EQ(childNames(*rebuilt), names) << damage.file;
        EXPECT_EQ(TempDir::read(stored("TestPanel.png")), png) << "written again, not left in place";
        EXPECT_EQ(TempDir::read(stored("TestPanel.xml")), xml) << damage.file;

        newRun();
        // A further start without a bake shows that the rewritten files can be read, beyond having
        // the right bytes.
        const int repaired = DynamicAtlas::bakeCount();
        built(PANEL);
        EXPECT_EQ(DynamicAtlas::bakeCount(), repaired) << "the start after reads the new pair";
    }
}

// Uses the shipped UIMain movie. Renaming a child there, or changing its kind, makes these lookups
// fail here before a screen fails at run time.
TEST_F(UIConverterTest, TheRealInterfaceSymbolsBuildTheChildrenTheirScreensRead)
{
    auto bar = built("UIMain.StatusBar");
    EXPECT_NE(bar->child<plat::Image>("bg"), nullptr);
    EXPECT_NE(bar->child<plat::Image>("xpBar"), nullptr);
    auto head = bar->child<plat::Sprite>("posHead");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(dynamic_cast<plat::Image*>(head.get()), nullptr);
    EXPECT_DOUBLE_EQ(head->x(), 9);
    for (const char* name : {"btnStamina", "btnFullscreen", "btnOption", "btnHelp"}) {
        EXPECT_NE(bar->child<ButtonExtended>(name), nullptr) << name;
    }
    const struct
    {
        const char* name;
        plat::HAlign align;
    } fields[] = {
        {"charname", plat::HAlign::Left}, {"xp", plat::HAlign::Center}, {"gold", plat::HAlign::Right}};
    for (const auto& f : fields) {
        auto field = bar->child<TextFieldExtended>(f.name);
        ASSERT_NE(field, nullptr) << f.name;
        EXPECT_EQ(field->hAlign(), f.align) << f.name;
    }

    auto popup = built("UIMain.Popup.MergeAccount");
    for (const char* name : {"posBackground", "posIcon1", "posHead3"}) {
        EXPECT_NE(popup->child<plat::Sprite>(name), nullptr) << name;
    }
    for (const char* name : {"title", "lbl2", "charname1", "jade3"}) {
        EXPECT_NE(popup->child<TextFieldExtended>(name), nullptr) << name;
    }
    for (const char* name : {"btnConfirm", "btnCancel", "btnHelp"}) {
        EXPECT_NE(popup->child<ButtonExtended>(name), nullptr) << name;
    }
    auto confirm = popup->child<ButtonExtended>("btnConfirm");
    // Accepts 146 to 154, wide enough for a drawn edge but not for a button that took a wrong
    // frame.
    EXPECT_NEAR(confirm->width(), 150, 4) << "a label plate";
    EXPECT_FALSE(log.contains("ERROR")) << log.text();
}

TEST_F(UIConverterTest, ChildFindsByNameAndKindLogsEachMissOnceAndNotesEveryLookup)
{
    auto panel = built(PANEL);
    // Recording starts after the panel was built, yet the notes read below contain the symbol as
    // well as the child lookups.
    AssetManifest::setRecording(true);
    EXPECT_NE(panel->child<ButtonExtended>("btnOk"), nullptr);
    EXPECT_NE(panel->child("btnOk"), nullptr) << "any display object by default";
    EXPECT_EQ(panel->child<TextFieldExtended>("btnOk"), nullptr) << "of another kind";
    EXPECT_EQ(panel->child<plat::Sprite>("posMissing"), nullptr);
    // The same miss a second time, so the log count of 1 below proves that repeats are not logged.
    EXPECT_EQ(panel->child<plat::Sprite>("posMissing"), nullptr);
    EXPECT_EQ(panel->child<plat::Sprite>("badge"), nullptr) << "a library symbol builds nothing";
    // The notes are copied before recording is switched off. They hold lookups that failed as well
    // as those that succeeded, under "symbol/child".
    const auto noted = AssetManifest::noted();
    AssetManifest::setRecording(false);

    EXPECT_EQ(log.count("Test.Panel :: child not found >> posMissing"), 1u) << log.text();
    // Asking for btnOk as a text field counts as a miss too, although a child of that name exists.
    EXPECT_EQ(log.count("Test.Panel :: child not found >> btnOk"), 1u);
    EXPECT_TRUE(noted.count({AssetManifest::Kind::Symbol, PANEL}));
    EXPECT_TRUE(noted.count({AssetManifest::Kind::Child, "Test.Panel/btnOk"}));
    EXPECT_TRUE(noted.count({AssetManifest::Kind::Child, "Test.Panel/posMissing"}));

    // No frame has passed since this one was made, so the lookup fails for another reason than a
    // wrong name, and the log line says so.
    auto early = convert(PANEL);
    EXPECT_EQ(early->child("btnOk"), nullptr);
    EXPECT_TRUE(log.contains("child not found >> btnOk (the layout is not built yet)"));
}

TEST_F(UIConverterTest, TheWebBuildNeitherReadsNorWritesBakedFiles)
{
    // Set after SetUp chose the mobile type; ConfigGuard puts the old value back.
    Config::GAME_TYPE = Config::GAME_WEB;
    const int before = DynamicAtlas::bakeCount();
    auto panel = built(PANEL);
    // Waits as the mobile tests do, so a write that was queued by mistake would have landed before
    // the check for the file.
    settleFiles();
    EXPECT_EQ(DynamicAtlas::bakeCount() - before, 1);
    EXPECT_FALSE(fs::exists(stored("TestPanel.png")));
    EXPECT_EQ(childNames(*panel).size(), 8u);
}
