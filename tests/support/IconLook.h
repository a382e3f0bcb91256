#pragma once

// How far apart two looks of a picture are as the user sees them on a button: both are laid on
// the button's face, and the colours are compared where the first look has ink. Whether a
// button shows its picture at all. Icon themes put in force for a test: a desktop's own, and
// hostile ones made in a temporary folder.

#include "tests/support/TempDataFolder.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QAction;
class QToolBar;

namespace testsupport {

// The mean colour distance (0 to 255: the largest of the three channel differences) between
// `first` and `second`, both drawn over `face`, over the pixels where `first` covers at least
// a quarter of the face. 0 when `first` covers nothing.
double LookDifference(const QImage& first, const QImage& second, const QColor& face);

// The same for an icon's enabled (Normal) and Disabled looks at `size` pixels.
double EnabledDisabledDifference(const QIcon& icon, const QColor& face, QSize size = QSize(24, 24));

// Two paintings of one button, enabled and disabled: LookDifference over the pixels where the
// enabled painting stands out from the button's face (its colour at the top-left, inside the
// border) by a quarter of the full range or more: the picture's strokes, not their soft edges.
double ButtonLookDifference(const QImage& enabled, const QImage& disabled);

// The tool button that shows `action` on `bar`, painted with the action enabled and disabled:
// ButtonLookDifference of the two paintings (0 when the bar shows no button for it). The
// action's enabled state is put back.
double ActionButtonLookDifference(QToolBar* bar, QAction* action);

// How many pixels of `painted` differ visibly from `blank` (by kVisibleStep or more in a
// colour channel): what a picture adds to a widget painted once with it and once without it.
// Images of different sizes count every pixel of `painted`.
int PicturePixels(const QImage& painted, const QImage& blank);
inline constexpr int kVisibleStep = 16;

// The pixels the picture of `action` adds to its tool button on `bar`, painted with the action
// enabled or disabled: the button as the bar shows it, against the same button with a fully
// transparent picture of the bar's icon size in place of the action's icon. 0 when the bar shows
// no button for it or the action has no icon (its button then shows no picture). The action's
// icon and enabled state are put back.
int ActionPicturePixels(QToolBar* bar, QAction* action, bool enabled);

// A picture of at least this many visible pixels is one the user sees (a 24-pixel square has
// 576; the thinnest of the toolbars' own drawings has well over a hundred).
inline constexpr int kVisiblePicture = 40;

// An enabled look this far from the disabled one is plainly different; the themes' thin outlines
// greyed by the style (Seldrun's user-program button, Gorvath's move buttons) came to about 40.
inline constexpr double kPlainlyDifferent = 50.0;

// Makes a desktop's icon theme the one in force for a test, searched in the system's icon
// folders (the set-up installs "Adwaita"); an empty name leaves the program with no theme at
// all. The previous theme and folders come back at the end.
class ScopedIconTheme {
public:
    explicit ScopedIconTheme(const QString& name);
    ~ScopedIconTheme();
    ScopedIconTheme(const ScopedIconTheme&) = delete;
    ScopedIconTheme& operator=(const ScopedIconTheme&) = delete;

private:
    QStringList m_paths;
    QString m_theme;
};

// An icon theme made for a test in a temporary data folder ("icons" under it is the only folder
// searched while the object lives) and put in force. The previous theme and folders come back
// at the end.
class HostileIconTheme {
public:
    enum class Kind {
        // Every name given has a zero-byte PNG in each of the usual sizes: the theme has the
        // name, but no picture can be read from it.
        BrokenPictures,
        // The theme holds a good picture of another name and none of the names given.
        LacksTheNames,
    };
    HostileIconTheme(Kind kind, const QStringList& names);
    ~HostileIconTheme();
    HostileIconTheme(const HostileIconTheme&) = delete;
    HostileIconTheme& operator=(const HostileIconTheme&) = delete;

    // The kind's name, for the tests' traces.
    static const char* KindName(Kind kind);

private:
    TempDataFolder m_data;
    QStringList m_paths;
    QStringList m_fallbackPaths;
    QString m_theme;
};

// Both kinds, for a table of cases.
inline constexpr HostileIconTheme::Kind kHostileThemes[] = {HostileIconTheme::Kind::BrokenPictures,
                                                            HostileIconTheme::Kind::LacksTheNames};

}  // namespace testsupport
