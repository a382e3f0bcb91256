#pragma once

#include "pages/player/ButtonView.h"
#include "pages/player/CDFCButton.h"
#include "pages/player/PlayerProject.h"
#include "pages/player/PlayerState.h"
#include "platform/ui/QtCanvas.h"
#include "platform/xml/XmlReader.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace pages::player::testing {

// The view as the buttons see it: records every edge in order and holds the lock groups.
class FakeView : public IButtonView {
public:
    struct Edge {
        std::u16string name;
        int joinNumber = 0;
        int down = 0;
        friend bool operator==(const Edge&, const Edge&) = default;
    };

    void OnButtonEvent(std::uint8_t down, CDFCButton& button) override
    {
        edges.push_back({button.GetName(), button.GetJoinNumber(), down});
    }
    LockGroupList& GetLockGroups() override { return groups; }
    void InvalidateView() override { ++invalidations; }

    std::vector<Edge> edges;
    LockGroupList groups;
    int invalidations = 0;
};

inline std::ostream& operator<<(std::ostream& out, const FakeView::Edge& edge)
{
    return out << '(' << std::string(edge.name.begin(), edge.name.end()) << ", " << edge.joinNumber << ", " << edge.down
               << ')';
}

// Every player test starts from a fresh program state: scale 1.0, no project, no groups, the
// fake view active, a private project folder and program folder.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        SetScreenScale(1.0);
        ClearProject(GetProject());
        SetProjectFolder(folder.PathOf("") + "/");
        SetProgramFolder(folder.PathOf("program") + "/");
        SetActiveView(&view);
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
    }

    void TearDown() override
    {
        SetActiveView(nullptr);
        view.groups.clear();
        ClearProject(GetProject());
        SetProgramFolder({});
        SetProjectFolder({});
        SetScreenScale(1.0);
    }

    static std::string FixturePath(const std::string& name) { return std::string(PLAYER_FIXTURE_DIR) + "/" + name; }

    // Loads a fixture project into the program's project; fails the test when it does not load.
    void LoadFixture(const std::string& name)
    {
        const LoadResult result = LoadProject(FixturePath(name) + "/Project.xml", GetProject());
        ASSERT_TRUE(result.Loaded()) << result.reason;
    }

    // The first element of a document text.
    static std::unique_ptr<platform::xml::XmlElement> Element(const std::string& text)
    {
        platform::xml::XmlElement document;
        std::string declaration;
        if (!platform::xml::ParseXmlText(text, document, declaration) || document.children.empty()) {
            ADD_FAILURE() << "not a document: " << text;
            return std::make_unique<platform::xml::XmlElement>();
        }
        return std::move(document.children.front());
    }

    // A widget of the class read from the element text (held as the project holds it).
    template <class Widget>
    std::shared_ptr<Widget> Read(const std::string& text, CDFCControl* form = nullptr)
    {
        auto widget = std::make_shared<Widget>();
        widget->SetForm(form);
        const auto element = Element(text);
        EXPECT_EQ(widget->ReadXml(element.get()), 0);
        return widget;
    }

    // The control of that name in the list, cast to its class; null when absent.
    template <class Widget = CDFCControl>
    static std::shared_ptr<Widget> Find(const ControlList& controls, const std::u16string& name)
    {
        for (const auto& control : controls) {
            if (control->GetName() == name) {
                return std::dynamic_pointer_cast<Widget>(control);
            }
        }
        return nullptr;
    }

    platform::ui::WinColor At(int x, int y) const
    {
        return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
    }

    void Paint(CDFCControl& control)
    {
        platform::ui::QtCanvas canvas(image);
        control.Draw(canvas);
    }

    // A picture file in one colour.
    std::string WritePicture(const std::string& relative, int w, int h, QColor color) const
    {
        const std::string path = folder.PathOf(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QImage picture(w, h, color.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        picture.fill(color);
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
        return path;
    }

    testsupport::TempDataFolder folder;
    FakeView view;
    QImage image;
};

}  // namespace pages::player::testing
