// The property pane's choices that open a dialog, taken as the user takes them: a click on
// the row's value opens its list, a click on the choice in the list's popup runs the dialog,
// and the dialog is closed with OK or Cancel. The designer goes on, and the widget holds
// what the user chose (or what it held, after Cancel), in English and in Chinese.

#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/designer/tests/OpenedFileHook.h"
#include "pages/designer/tests/PropertyPickFixture.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCStatic.h"
#include "pages/model/PageStrings.h"
#include "pages/model/XmlValueForms.h"
#include "pages/ui/BtnLockDialog.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "tests/support/ActiveWindow.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/SpinUntil.h"

#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;

// "Home" with the button "A", then eight more pages: nine pages, so the jump-page list offers
// "Other...".
std::string NinePageProject()
{
    auto page = [](const std::string& name, int id, bool home, const std::string& controls) {
        return "    <Object Name=\"" + name + "\" Type=\"DFCForm\" ID=\"" + std::to_string(id) +
               "\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n" + controls +
               "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
               "        <Appearance Grid=\"False\" Border=\"False\" HomePage=\"" +
               (home ? "True" : "False") + "\"/>\r\n    </Object>\r\n";
    };
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<Project Name=\"Choices\" Version=\"2\" StartForm=\"Home\" DeviceIndex=\"0\">\r\n";
    text += page("Home", 1, true,
                 "        <Control Name=\"A\" Type=\"DFCButton\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"200\" "
                 "Height=\"100\"/>\r\n");
    for (int i = 2; i <= 9; ++i) {
        text += page("P" + std::to_string(i), 10 + i, false, "");
    }
    return text + "</Project>\r\n";
}

class PropertyDialogChoicesTest : public PropertyPickTest {
protected:
    void TearDown() override
    {
        AddDesignerStrings(platform::ui::AppStrings(), false);
        PropertyPickTest::TearDown();
    }

    std::string WidgetValue(model::CDFCControl& control, int id) const
    {
        model::PropertySheet sheet;
        control.FillProperties(sheet);
        const model::PropertyItem* item = sheet.FindById(id);
        return item != nullptr ? item->value : std::string("(no item)");
    }
};

TEST_F(PropertyDialogChoicesTest, EveryChoiceThatOpensADialogTakesOkAndCancelThroughTheRealEditor)
{
    OpenFixture(NinePageProject());
    Activate(0);
    model::CDFCControl& page = Control(0);
    model::CDFCControl& button = Control(1);
    // What the user chooses in each dialog: one set in English, another in Chinese.
    struct Chosen {
        QColor color;
        std::string colorText;
        std::string picture;
        std::string group;
        std::string page;
    };
    std::vector<Chosen> rounds;
    for (const auto& [color, text, name, group, jump] :
         {std::tuple{QColor(0x12, 0x34, 0x56), "#123456", "red.png", "Group2", "P5"},
          std::tuple{QColor(0x65, 0x43, 0x21), "#654321", "blue.png", "Group3", "P6"}}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(color);
        const std::string path = folder.MakeFolder("pictures") + "/" + name;
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        rounds.push_back({color, text, path, group, jump});
    }
    const Chosen* round = nullptr;

    const auto pickColor = [&round](QWidget& dialog) {
        auto* colors = qobject_cast<QColorDialog*>(&dialog);
        ASSERT_NE(colors, nullptr) << dialog.metaObject()->className();
        colors->setCurrentColor(round->color);
        colors->accept();
    };
    const auto pickFile = [&round](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
        files->selectFile(QString::fromStdString(round->picture));
        QMetaObject::invokeMethod(files, "accept");
    };
    const auto pickGroup = [&round](QWidget& dialog) {
        auto* groups = qobject_cast<pages::ui::BtnLockDialog*>(&dialog);
        ASSERT_NE(groups, nullptr) << dialog.metaObject()->className();
        const auto found = groups->GroupList()->findItems(QString::fromStdString(round->group), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        groups->GroupList()->setCurrentItem(found.front());
        groups->OnSelectGroup();
    };
    const auto pickPage = [&round](QWidget& dialog) {
        auto* pages = qobject_cast<CPropSelDlg*>(&dialog);
        ASSERT_NE(pages, nullptr) << dialog.metaObject()->className();
        const auto found = pages->List()->findItems(QString::fromStdString(round->page), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        pages->List()->setCurrentItem(found.front());
        pages->OnOK();
    };
    const auto copied = [](const std::string& path) {
        return model::Project().imagePath + path.substr(path.find_last_of('/') + 1);
    };

    struct Case {
        const char* what;
        model::CDFCControl* control;
        int id;
        int choiceString;  // the string of the choice picked
        std::function<void(QWidget&)> choose;
        std::function<std::string(const Chosen&)> chosen;  // the widget's value after OK
    };
    const Case cases[] = {
        {"a button's Normal color, Other", &button, 21, 40007, pickColor, [](const Chosen& c) { return c.colorText; }},
        {"the page's BackColor, Other", &page, 17, 40007, pickColor, [](const Chosen& c) { return c.colorText; }},
        {"a button's Normal Image, Browse File...", &button, 24, 62005, pickFile,
         [&](const Chosen& c) { return copied(c.picture); }},
        {"the page's BackgroundImage, Browse File...", &page, 18, 62005, pickFile,
         [&](const Chosen& c) { return copied(c.picture); }},
        {"a button's LockGroup, Group Management", &button, 35, 62006, pickGroup,
         [](const Chosen& c) { return c.group; }},
        {"a button's JumpPage, Other...", &button, 29, 62007, pickPage, [](const Chosen& c) { return c.page; }},
    };
    for (const bool chinese : {false, true}) {
        AddDesignerStrings(platform::ui::AppStrings(), chinese);
        round = &rounds[chinese ? 1 : 0];
        for (const Case& c : cases) {
            for (const bool ok : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (ok ? ", OK" : ", Cancel") + (chinese ? ", Chinese" : ""));
                // The widget as the canvas selects it.
                frame->ShowProperties(c.control);
                QApplication::processEvents();
                const std::string before = WidgetValue(*c.control, c.id);
                OnNextModal([ok, &c](QWidget& dialog) {
                    if (ok) {
                        c.choose(dialog);
                    } else {
                        static_cast<QDialog&>(dialog).reject();
                    }
                });
                PickThroughTheEditor(c.id, platform::ui::AppStrings().Get(c.choiceString));
                ASSERT_EQ(PropertyPane().ShownObject(), c.control);
                const std::string expected = ok ? c.chosen(*round) : before;
                ASSERT_NE(expected, ok ? before : std::string("(no item)"));
                EXPECT_EQ(WidgetValue(*c.control, c.id), expected);
                platform::ui::InspectorRow* row = PaneRow(c.id);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->Value(), expected);
            }
        }
    }
    // The last choices are written to Project.xml (the jump page took the button out of its
    // lock group: a button has one event).
    ASSERT_TRUE(frame->SaveAll());
    // Colours as the file keeps them: blue, green, red.
    const std::string written = folder.ReadFile("project/Project.xml");
    for (const char* attribute : {"NormalColor=\"#214365\"", "BackColor=\"#214365\"", "NormalImage=\".\\blue.png\"",
                                  "BkImage=\".\\blue.png\"", "JumpPage=\"P6\"", "MutualLockGroup=\"\""}) {
        EXPECT_NE(written.find(attribute), std::string::npos) << attribute;
    }
}

TEST_F(PropertyDialogChoicesTest, APageBackgroundPictureChosenIsCopiedShownAndSaved)
{
    OpenFixture(NinePageProject());
    CPaldrinView* view = Activate(0);
    auto& page = dynamic_cast<model::CDFCStatic&>(Control(0));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    const std::string chosen = folder.MakeFolder("pictures") + "/wall.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(chosen)));

    frame->ShowProperties(&page);
    OnNextModal([&chosen](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
        files->selectFile(QString::fromStdString(chosen));
        QMetaObject::invokeMethod(files, "accept");
    });
    PickThroughTheEditor(18, platform::ui::AppStrings().Get(62005));

    // Copied into the project's picture folder, and the page shows it.
    const std::string copy = model::Project().imagePath + "wall.png";
    EXPECT_EQ(page.GetBkImage(), copy);
    EXPECT_TRUE(page.HasImage());
    EXPECT_TRUE(folder.Exists("project/Resouce_img/wall.png"));
    const QImage shown = view->grab().toImage();
    const QRect area = view->rect().intersected(QRect(QPoint(0, 0), QSize(400, 200)));
    EXPECT_EQ(shown.pixelColor(area.center()), QColor(255, 0, 0));
    EXPECT_EQ(PaneRow(18)->Value(), copy);
    EXPECT_TRUE(Document(0)->IsModified());

    // Written to Project.xml as the page's picture reference.
    ASSERT_TRUE(frame->SaveAll());
    const std::string written = folder.ReadFile("project/Project.xml");
    EXPECT_NE(written.find("BkImage=\".\\wall.png\""), std::string::npos) << written;
}

// A project folder received as an archive whose "Resouce_img" is a link: to a folder of the
// user's, or to nowhere. A picture chosen through the property pane is not copied there (nothing
// is written in the folder the link points at, nor is that folder made), the box says why, and the
// widget keeps the picture it had. Buttons and pages alike.
TEST_F(PropertyDialogChoicesTest, APictureIsNotCopiedIntoALinkedPictureFolder)
{
    const std::string project = OpenFixture(NinePageProject());
    Activate(0);
    model::CDFCControl& page = Control(0);
    model::CDFCControl& button = Control(1);
    const auto save = [](const std::string& path, QColor color) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(color);
        return picture.save(QString::fromStdString(path));
    };
    const std::string pictures = folder.MakeFolder("pictures");
    ASSERT_TRUE(save(pictures + "/old.png", QColor(255, 0, 0)));
    ASSERT_TRUE(save(pictures + "/new.png", QColor(0, 0, 255)));
    const auto chooseFile = [this](const std::string& path, int id) {
        OnNextModal([path](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
            files->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(files, "accept");
        });
        PickThroughTheEditor(id, platform::ui::AppStrings().Get(62005));
    };
    // The widgets hold a picture copied while the folder was a real one.
    for (const auto& [control, id] : {std::pair{&button, 24}, std::pair{&page, 18}}) {
        frame->ShowProperties(control);
        QApplication::processEvents();
        chooseFile(pictures + "/old.png", id);
        ASSERT_EQ(WidgetValue(*control, id), model::Project().imagePath + "old.png");
    }
    const fs::path pictureFolder = fs::path(project) / "Resouce_img";
    fs::rename(pictureFolder, fs::path(project) / "Resouce_img-before");
    folder.WriteFile("my-files/thesis.txt", "chapter one");
    folder.WriteFile("my-files/holiday.png", "the beach");
    const std::string mine = folder.PathOf("my-files");
    const auto listing = [](const fs::path& root) {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[fs::relative(entry.path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return entries;
    };
    const auto before = listing(mine);

    struct Case {
        const char* what;
        model::CDFCControl* control;
        int id;
        const char* link;
    };
    for (const Case& c : {Case{"a button's Normal Image, a link to the user's folder", &button, 24, "../my-files"},
                          Case{"the page's BackgroundImage, a link to the user's folder", &page, 18, "../my-files"},
                          Case{"a button's Normal Image, a link to nowhere", &button, 24, "../made-here"},
                          Case{"the page's BackgroundImage, a link to nowhere", &page, 18, "../made-here"}}) {
        SCOPED_TRACE(c.what);
        fs::create_directory_symlink(c.link, pictureFolder);
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        frame->ShowProperties(c.control);
        QApplication::processEvents();
        chooseFile(pictures + "/new.png", c.id);

        ASSERT_EQ(boxes.Calls().size(), 1u);
        const std::string told = boxes.Calls().front().text;
        EXPECT_NE(told.find("The picture could not be copied into the project's picture folder:\r\n" + pictures +
                            "/new.png\r\nthe project's picture folder \"" + pictureFolder.string() +
                            "\" is a link to another folder (\"" + c.link + "\")."),
                  std::string::npos)
            << told;
        EXPECT_EQ(WidgetValue(*c.control, c.id), model::Project().imagePath + "old.png");
        EXPECT_EQ(PaneRow(c.id)->Value(), model::Project().imagePath + "old.png");
        EXPECT_EQ(listing(mine), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.PathOf("made-here"))));
        EXPECT_EQ(fs::read_symlink(pictureFolder), fs::path(c.link));
        fs::remove(pictureFolder);
    }
}

// In a project folder the whole team may write, another member renames "Resouce_img" away and puts
// a link to a folder of the user's in its place while the chosen picture is being read (at the
// moment the copy opens it). The copy still goes into the picture folder that was opened and
// checked: nothing is written in the folder the link points at.
TEST_F(PropertyDialogChoicesTest, APictureFolderSwappedForALinkWhileThePictureIsReadGetsNothing)
{
    const std::string project = OpenFixture(NinePageProject());
    Activate(0);
    model::CDFCControl& button = Control(1);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    const std::string chosen = folder.WriteFile("pictures/new.png", bytes.toStdString());
    folder.WriteFile("my-files/thesis.txt", "chapter one");
    const auto before = testsupport::FolderSnapshot(folder.PathOf("my-files"));
    const fs::path pictureFolder = fs::path(project) / "Resouce_img";
    const fs::path moved = fs::path(project) / "Resouce_img-moved";

    bool swapped = false;
    BeforeNextOpenOf("new.png", [&] {
        fs::rename(pictureFolder, moved);
        fs::create_directory_symlink(folder.PathOf("my-files"), pictureFolder);
        swapped = true;
    });
    frame->ShowProperties(&button);
    QApplication::processEvents();
    OnNextModal([&chosen](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
        files->selectFile(QString::fromStdString(chosen));
        QMetaObject::invokeMethod(files, "accept");
    });
    PickThroughTheEditor(24, platform::ui::AppStrings().Get(62005));

    ASSERT_TRUE(swapped);
    EXPECT_EQ(testsupport::FolderSnapshot(folder.PathOf("my-files")), before);
    std::ifstream copied(moved / "new.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), bytes.toStdString());
}

// A background picture chosen and then undone leaves the page as it was before the choice, so
// its exported picture follows the page again: the colour chosen afterwards is in it. Pages and
// sub-pages alike.
TEST_F(PropertyDialogChoicesTest, ABackgroundPictureChosenAndUndoneLeavesTheExportedPictureFollowingThePage)
{
    OpenFixture(
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<Project Name=\"Undo\" Version=\"2\" StartForm=\"Home\" DeviceIndex=\"0\">\r\n"
        "    <Object Name=\"Home\" Type=\"DFCForm\" ID=\"1\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
        "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
        "        <Appearance Grid=\"False\" Border=\"False\" HomePage=\"True\"/>\r\n"
        "    </Object>\r\n"
        "    <SubObject Name=\"Sub7\" Type=\"DFCSubpage\" ID=\"7\" X=\"0\" Y=\"0\" Width=\"300\" Height=\"200\">\r\n"
        "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
        "        <Appearance Grid=\"False\" Border=\"False\"/>\r\n"
        "    </SubObject>\r\n"
        "</Project>\r\n");
    ASSERT_TRUE(frame->SaveAll());
    QImage wall(16, 16, QImage::Format_RGB32);
    wall.fill(QColor(255, 0, 0));
    const std::string chosen = folder.MakeFolder("pictures") + "/wall.png";
    ASSERT_TRUE(wall.save(QString::fromStdString(chosen)));
    testsupport::MessageBoxScript boxes;

    struct Case {
        const char* what;
        size_t document;
        QPoint empty;  // a point of the canvas with no widget
        const char* picture;
        QSize size;
    };
    for (const Case& c : {Case{"page", 0, {420, 30}, "project/Widget_img/DFCForm_1.png", {800, 480}},
                          Case{"sub-page", 1, {150, 100}, "project/Widget_img/DFCSubpage_7.png", {300, 200}}}) {
        SCOPED_TRACE(c.what);
        CPaldrinView* view = Activate(c.document);
        auto& page = dynamic_cast<model::CDFCStatic&>(Control(0, c.document));
        const auto clickThePage = [&] {
            ASSERT_TRUE(testsupport::MakeActiveWindow(frame.get())) << testsupport::DescribeActiveWindow();
            Click(view, c.empty.x(), c.empty.y());
            QApplication::processEvents();
            ASSERT_EQ(PropertyPane().ShownObject(), &page);
        };
        const auto pressOnCanvas = [&](Qt::Key key) {
            ASSERT_TRUE(testsupport::MakeActiveWindow(frame.get())) << testsupport::DescribeActiveWindow();
            ASSERT_TRUE(QTest::qWaitFor(
                [view] {
                    view->setFocus();
                    return view->hasFocus();
                },
                5000));
            QTest::keyClick(view, key, Qt::ControlModifier);
            QApplication::processEvents();
        };

        clickThePage();
        OnNextModal([&chosen](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
            files->selectFile(QString::fromStdString(chosen));
            QMetaObject::invokeMethod(files, "accept");
        });
        PickThroughTheEditor(18, platform::ui::AppStrings().Get(62005));
        ASSERT_TRUE(page.HasImage());

        clickThePage();
        pressOnCanvas(Qt::Key_Z);
        // The page as it was before the choice: no picture, and no flag that asks for one.
        EXPECT_EQ(page.GetBkImage(), "");
        EXPECT_FALSE(page.HasImage());

        clickThePage();
        OnNextModal([](QWidget& dialog) {
            auto* colors = qobject_cast<QColorDialog*>(&dialog);
            ASSERT_NE(colors, nullptr) << dialog.metaObject()->className();
            colors->setCurrentColor(QColor(0, 255, 0));
            colors->accept();
        });
        PickThroughTheEditor(17, platform::ui::AppStrings().Get(40007));
        pressOnCanvas(Qt::Key_S);
        ASSERT_FALSE(frame->AnyPageModified());

        const QImage exported = QImage::fromData(QByteArray::fromStdString(folder.ReadFile(c.picture)));
        ASSERT_EQ(exported.size(), c.size);
        EXPECT_EQ(exported.pixelColor(c.size.width() / 2, c.size.height() / 2), QColor(0, 255, 0));
    }
    EXPECT_TRUE(boxes.Calls().empty());
    const std::string written = folder.ReadFile("project/Project.xml");
    EXPECT_NE(written.find("PageImg=\".\\DFCForm_1.png\""), std::string::npos) << written;
    EXPECT_NE(written.find("PageImg=\".\\DFCSubpage_7.png\""), std::string::npos) << written;
}

TEST_F(PropertyDialogChoicesTest, TheFontDialogStoresOnlyWhatTheUserChanged)
{
    OpenFixture(NinePageProject());
    Activate(0);
    auto& button = dynamic_cast<model::CDFCButton&>(Control(1));
    const model::LogFont stored = button.GetLogFont();
    ASSERT_EQ(stored.FaceName(), u"\u5B8B\u4F53");
    ASSERT_TRUE(frame->SaveAll());
    const std::string saved = folder.ReadFile("project/Project.xml");

    // A double click on the font row's value runs the pane's own font dialog, then the colour dialog.
    const auto openFontDialog = [&](std::function<void(QFontDialog&)> choose) {
        frame->ShowProperties(&button);
        QApplication::processEvents();
        platform::ui::InspectorRow* row = PaneRow(FontPropertyId);
        ASSERT_NE(row, nullptr);
        const QModelIndex value = GridView().IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
        GridView().scrollTo(value);
        int closed = 0;
        OnNextModal([&, choose](QWidget& dialog) {
            auto* fonts = qobject_cast<QFontDialog*>(&dialog);
            ASSERT_NE(fonts, nullptr) << dialog.metaObject()->className();
            choose(*fonts);
            ++closed;
            OnNextModal([&](QWidget& next) {
                auto* colors = qobject_cast<QColorDialog*>(&next);
                ASSERT_NE(colors, nullptr) << next.metaObject()->className();
                colors->accept();
                ++closed;
            });
        });
        // The view's double click on the value (the row has no editor of its own).
        emit GridView().doubleClicked(value);
        ASSERT_TRUE(testsupport::SpinUntil([&] { return closed == 2; }, 10000));
        QApplication::processEvents();
    };

    // OK without a change: the record keeps every byte, whatever face the dialog showed.
    openFontDialog([](QFontDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(button.GetLogFont(), stored);
    ASSERT_TRUE(frame->SaveAll());
    EXPECT_EQ(folder.ReadFile("project/Project.xml"), saved);

    // Another face chosen: stored as chosen, the size as it was.
    QString other;
    bool boldChanged = false;
    openFontDialog([&other, &boldChanged](QFontDialog& dialog) {
        const QFont shown = dialog.currentFont();
        for (const QString& family : QFontDatabase::families()) {
            if (family != shown.family() && !QFontDatabase::isPrivateFamily(family)) {
                other = family;
                break;
            }
        }
        QFont chosen(other);
        chosen.setPointSizeF(shown.pointSizeF());
        dialog.setCurrentFont(chosen);
        other = dialog.currentFont().family();
        // The face's own styles may lack the one shown before.
        boldChanged = dialog.currentFont().bold() != shown.bold();
        dialog.accept();
    });
    ASSERT_FALSE(other.isEmpty());
    EXPECT_EQ(button.GetLogFont().FaceName(), other.toStdU16String());
    EXPECT_EQ(button.GetLogFont().height, stored.height);
    EXPECT_EQ(button.GetLogFont().weight, boldChanged ? (stored.weight >= 700 ? 400 : 700) : stored.weight);
    EXPECT_EQ(button.GetLogFont().charSet, stored.charSet);
}

}  // namespace
}  // namespace pages::designer::testing
