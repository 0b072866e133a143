// SPDX-License-Identifier: GPL-3.0-or-later
// "Plein écran" of the main window's "Affichage" menu: the periodic table
// alone on the whole screen, for a projector. It shows what the window shows
// (TablePictureOf: the ordinary colours, a heat map with its legend, the
// states at a temperature, a selection's dimmed elements) scaled to the
// largest size that fits the screen, and draws every text at that size.
// Each tile carries its atomic number above the symbol and, once the tile is
// at least twice its size in the window, the element's name under it.
// Hovering a tile shows the window's summary panel scaled with the table, a
// click opens the element's sheet, and the keyboard works as in the window.
#pragma once

#include "app/TablePicture.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class MainWindow;
class QMenu;
class TElementSearch;

/// One element's tile on the screen, with the bands of its texts and their
/// character heights in pixels.
struct TPresentationTile {
    int z = 0;
    QRectF rect;
    QRectF numberBand;
    QRectF symbolBand;
    QRectF nameBand; // empty when the names are not shown
    double numberPixels = 0;
    double symbolPixels = 0;
    double namePixels = 0; // the most a name may take; a long one is drawn smaller
};

/// Where everything stands on a screen: the title line, the table's tiles,
/// labels and legend, and the summary panel's place, all in the screen's
/// pixels.
struct TPresentationLayout {
    double scale = 0; // screen pixels per pixel of the window's table
    QPointF origin;   // where the table's corner (0, 0) lands
    QRectF title;
    QRectF panel;
    bool showNames = false;
    std::vector<TPresentationTile> tiles; // in the order of picture.boxes

    /// `r`, in the table's pixels, on the screen.
    QRectF Map(const QRectF& r) const;
    /// The atomic number of the tile at `point` (screen pixels), 0 for none.
    int TileAt(const QPointF& point) const;
};

/// Lays `picture` out on a screen of size `screen`: its title line above its
/// table, and the summary panel's place `panel` (in the table's pixels)
/// kept free, scaled together to the largest size that fits with the
/// proportions kept, and centred. The names are shown when a tile is at
/// least twice as high as the element's box in the window.
TPresentationLayout LayOutPresentation(const TTablePicture& picture, const QRectF& panel, const QSizeF& screen);

/// The full-screen view of `window`'s table. It follows the window's view
/// (MainWindow::viewChanged) while it is shown.
class TPresentationView : public QWidget {
    Q_OBJECT
public:
    explicit TPresentationView(MainWindow& window);

    const TTablePicture& Picture() const { return picture_; }
    const TPresentationLayout& Layout() const { return layout_; }
    /// The element whose summary is shown (hover or keyboard), 0 for none.
    int SummaryElement() const { return summary_; }
    /// The element the keyboard stands on, 0 for none.
    int FocusElement() const { return focus_; }

signals:
    /// F11, or Escape with nothing typed.
    void leaveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closed by the window manager: left as by Escape.
    void closeEvent(QCloseEvent* event) override;

private:
    // Takes the window's picture again and lays it out on the view's size.
    void Refresh();
    void PlaceSearchField();
    void ShowSummary(int z);
    void SetFocusElement(int z);
    void OpenSheet(int z);
    void PaintTile(QPainter& p, const TTableBox& box, const TPresentationTile& tile) const;
    void PaintPanel(QPainter& p) const;

    MainWindow& window_;
    TTablePicture picture_;
    TPresentationLayout layout_;
    // The window's places, in the table's pixels.
    QRectF panelPlace_;
    QRectF searchPlace_;
    QStringList names_; // element z's name at z - 1
    TElementSearch* search_ = nullptr;
    int summary_ = 0;
    int focus_ = 0;
    int pressed_ = 0;
};

/// The menu command and the coming and going of the view: entering takes
/// nothing from the window, leaving gives it back the keyboard focus it had.
class TPresentationMode : public QObject {
    Q_OBJECT
public:
    /// Adds "Plein écran" (F11) to `menu`, for `window`'s table.
    TPresentationMode(MainWindow* window, QMenu* menu);

    void Enter();
    void Leave();
    /// The view while it is shown, else null.
    TPresentationView* View() const { return view_; }

private:
    MainWindow* window_;
    QPointer<TPresentationView> view_;
    QPointer<QWidget> focus_; // the window's focus when the view opened
    std::optional<int> summaryRow_;
};
