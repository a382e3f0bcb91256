#pragma once

// How far apart two looks of a picture are as the user sees them on a button: both are laid on
// the button's face, and the colours are compared where the first look has ink.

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

}  // namespace testsupport
