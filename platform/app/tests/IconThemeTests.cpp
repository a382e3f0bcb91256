// The toolbar icon engine: drawn pictures at every size and density in the palette's ink, the
// user's theme used icon by icon (and never changed), and a disabled look that is plainly
// different from the enabled one for drawn and theme pictures alike.
#include "platform/app/IconTheme.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/IconLook.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <string>

namespace {

using platform::app::ToolPicture;

// A dark square outlined in ink: most of the picture is ink.
void Square(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(40, 100, 190));
    p.drawRect(QRectF(4, 4, 16, 16));
}

// An icon theme of one picture, as a user's desktop may have: "document-open" only, drawn pale
// grey (the kind of outline whose greyed look hardly differs from it).
class OnePictureTheme {
public:
    OnePictureTheme()
    {
        m_folder.WriteFile("one/index.theme",
                           "[Icon Theme]\nName=one\nDirectories=24x24/actions\n\n[24x24/actions]\nSize=24\n"
                           "Context=Actions\nType=Fixed\n");
        m_folder.MakeFolder("one/24x24/actions");
        QImage pale(24, 24, QImage::Format_ARGB32);
        pale.fill(Qt::transparent);
        QPainter painter(&pale);
        painter.setPen(QPen(QColor(190, 190, 190), 2));
        painter.drawRect(QRectF(5, 5, 14, 14));
        painter.end();
        pale.save(QString::fromStdString(m_folder.PathOf("one/24x24/actions/document-open.png")));
        m_paths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({QString::fromStdString(m_folder.PathOf(""))});
        QIcon::setThemeName(QStringLiteral("one"));
    }
    ~OnePictureTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }
    OnePictureTheme(const OnePictureTheme&) = delete;
    OnePictureTheme& operator=(const OnePictureTheme&) = delete;

private:
    testsupport::TempDataFolder m_folder;
    QStringList m_paths;
    QString m_theme;
};

QColor Face()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

TEST(ToolIcons, ADrawnPictureIsDrawnAgainForEverySizeAndDensity)
{
    testsupport::EnsureGuiApplication();
    const QIcon icon = platform::app::DrawnIcon(Square);
    for (const int size : {16, 24, 48}) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::to_string(size) + " at " + std::to_string(ratio));
            const QPixmap shown = icon.pixmap(QSize(size, size), ratio);
            EXPECT_EQ(shown.size(), QSize(size, size) * ratio);
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            // The same pixels as a drawing made directly at that many pixels: not a small
            // picture blown up.
            QImage direct(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
            direct.fill(Qt::transparent);
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(size * ratio / 24.0, size * ratio / 24.0);
            Square(painter, QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText));
            painter.end();
            EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), direct);
        }
    }
}

TEST(ToolIcons, TheInkFollowsThePalette)
{
    testsupport::EnsureGuiApplication();
    const QPalette saved = QGuiApplication::palette();
    const QIcon icon = platform::app::DrawnIcon(Square);
    for (const QColor& ink : {QColor(Qt::black), QColor(230, 230, 230)}) {
        QPalette palette = saved;
        palette.setColor(QPalette::ButtonText, ink);
        QApplication::setPalette(palette);
        // The outline's middle, at (4, 12) of the 24-pixel grid.
        EXPECT_EQ(QColor(icon.pixmap(QSize(48, 48)).toImage().pixel(8, 24)).rgb(), ink.rgb())
            << ink.name().toStdString();
    }
    QApplication::setPalette(saved);
}

TEST(ToolIcons, TheUsersThemeIsUsedIconByIconAndNeverChanged)
{
    testsupport::EnsureGuiApplication();
    const OnePictureTheme theme;
    const QIcon open = platform::app::ToolIcon(ToolPicture{"document-open", Square});
    EXPECT_EQ(open.name(), QStringLiteral("document-open"));
    // A name the theme lacks falls back to the drawing, for that icon alone.
    const QIcon send = platform::app::ToolIcon(ToolPicture{"document-send", Square});
    EXPECT_TRUE(send.name().isEmpty());
    EXPECT_EQ(send.pixmap(QSize(24, 24)).toImage(), platform::app::DrawnIcon(Square).pixmap(QSize(24, 24)).toImage());
    // A command without a name is always drawn.
    EXPECT_TRUE(platform::app::ToolIcon(ToolPicture{nullptr, Square}).name().isEmpty());
    // The theme the desktop chose stays, also after a look-up of a name it lacks.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("one"));
    EXPECT_EQ(QIcon::themeSearchPaths().size(), 1);
    EXPECT_FALSE(QIcon::hasThemeIcon(QStringLiteral("document-send")));
}

TEST(ToolIcons, TheDisabledLookIsPlainlyDifferentForDrawnAndThemePictures)
{
    testsupport::EnsureGuiApplication();
    const OnePictureTheme theme;
    const QIcon drawn = platform::app::ToolIcon(ToolPicture{nullptr, Square});
    const QIcon pale = platform::app::ToolIcon(ToolPicture{"document-open", Square});
    ASSERT_EQ(pale.name(), QStringLiteral("document-open"));
    // A drawn picture, on a light and on a dark face.
    EXPECT_GE(testsupport::EnabledDisabledDifference(drawn, Face()), testsupport::kPlainlyDifferent);
    EXPECT_GE(testsupport::EnabledDisabledDifference(drawn, QColor(53, 53, 53)), testsupport::kPlainlyDifferent);
    for (const QIcon& icon : {drawn, pale}) {
        SCOPED_TRACE(icon.name().toStdString());
        // Whatever the picture, its disabled look takes away three quarters of its contrast to
        // the face (a pale theme outline has little to begin with: the toolbars draw their own).
        QImage empty(24, 24, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        for (const QColor& face : {Face(), QColor(53, 53, 53)}) {
            const QImage normal = icon.pixmap(QSize(24, 24)).toImage();
            const double contrast = testsupport::LookDifference(normal, empty, face);
            EXPECT_GE(testsupport::EnabledDisabledDifference(icon, face), 0.7 * contrast) << face.name().toStdString();
        }
        // Disabled is grey and faint: no colour, a quarter of the opacity.
        const QImage look =
            icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage normal = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QRgb p = look.pixel(x, y);
                EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
                EXPECT_LE(qAlpha(p), qAlpha(normal.pixel(x, y)) / 4 + 1) << x << "," << y;
            }
        }
    }
}

// Whether a picture shows anything: some pixel is not fully transparent.
bool ShowsSomething(const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(ToolIcons, AThemePictureThatCannotBeReadGivesWayToTheDrawing)
{
    testsupport::EnsureGuiApplication();
    const testsupport::HostileIconTheme broken(testsupport::HostileIconTheme::Kind::BrokenPictures,
                                               {QStringLiteral("document-open")});
    // The theme has the name, but its file is empty.
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-open")));
    const QIcon icon = platform::app::ToolIcon(ToolPicture{"document-open", Square});
    EXPECT_TRUE(icon.name().isEmpty());
    const QIcon drawn = platform::app::DrawnIcon(Square);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        SCOPED_TRACE(mode);
        const QPixmap shown = icon.pixmap(QSize(24, 24), 1.0, mode);
        EXPECT_TRUE(ShowsSomething(shown));
        EXPECT_EQ(shown.toImage(), drawn.pixmap(QSize(24, 24), 1.0, mode).toImage());
    }
    // The theme stays the one in force.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("broken-pictures"));
}

// A theme whose picture of "document-open" is good at 24 pixels and an empty file at 48 (a
// theme picks its file by the size asked for).
class HalfBrokenTheme {
public:
    HalfBrokenTheme()
    {
        m_folder.WriteFile("half/index.theme",
                           "[Icon Theme]\nName=half\nDirectories=24x24/actions,48x48/actions\n\n"
                           "[24x24/actions]\nSize=24\nContext=Actions\nType=Fixed\n\n"
                           "[48x48/actions]\nSize=48\nContext=Actions\nType=Fixed\n");
        m_folder.MakeFolder("half/24x24/actions");
        QImage good(24, 24, QImage::Format_ARGB32);
        good.fill(QColor(200, 30, 30));
        good.save(QString::fromStdString(m_folder.PathOf("half/24x24/actions/document-open.png")));
        m_folder.WriteFile("half/48x48/actions/document-open.png", "");
        m_paths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({QString::fromStdString(m_folder.PathOf(""))});
        QIcon::setThemeName(QStringLiteral("half"));
    }
    ~HalfBrokenTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }
    HalfBrokenTheme(const HalfBrokenTheme&) = delete;
    HalfBrokenTheme& operator=(const HalfBrokenTheme&) = delete;

private:
    testsupport::TempDataFolder m_folder;
    QStringList m_paths;
    QString m_theme;
};

TEST(ToolIcons, AtASizeWhereTheThemesPictureCannotBeReadTheDrawingIsShown)
{
    testsupport::EnsureGuiApplication();
    const HalfBrokenTheme theme;
    const QIcon icon = platform::app::ToolIcon(ToolPicture{"document-open", Square});
    // The theme draws it at the toolbars' size: its picture is used, as it looks.
    ASSERT_EQ(icon.name(), QStringLiteral("document-open"));
    EXPECT_EQ(QColor(icon.pixmap(QSize(24, 24)).toImage().pixel(12, 12)), QColor(200, 30, 30));
    // On a high-density screen the button asks for 48 device pixels: the drawing, at that size.
    const QIcon drawn = platform::app::DrawnIcon(Square);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        SCOPED_TRACE(mode);
        const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0, mode);
        EXPECT_TRUE(ShowsSomething(sharp));
        EXPECT_EQ(sharp.toImage(), drawn.pixmap(QSize(24, 24), 2.0, mode).toImage());
    }
}

}  // namespace
