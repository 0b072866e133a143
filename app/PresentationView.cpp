// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresentationView.h"

#include "app/MainWindow.h"
#include "engine/TxtTable.h"
#include "explore/ClassView.h"
#include "explore/ElementButton.h"
#include "explore/ElementSearch.h"
#include "explore/HeatMap.h"
#include "ui/ElementTable.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace {

// The title's character height in the picture's pixels, as in the printed
// picture.
constexpr double kTitlePixels = 16;
// The period and group numbers' character height in the window.
constexpr double kLabelPixels = 13;

// A font of the stand-in family at `pixels` (at least 1) on the screen.
QFont ScaledFont(QFont font, double pixels)
{
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return font;
}

// The place of the window's control `child` in the picture's table: the
// picture keeps the buttons' places, moved by one offset, found from H's.
QRectF TablePlaceOf(const MainWindow& window, const TTablePicture& picture, const QWidget* child)
{
    const QAbstractButton* hydrogen = window.ElementButtonGroup().button(1);
    if (!child || !hydrogen || picture.boxes.empty()) return {};
    const QPointF shift = picture.boxes.front().rect.topLeft() - QPointF(hydrogen->pos());
    return QRectF(child->geometry()).translated(shift);
}

// The box that the arrow `key` leads to from `from`, following the table as
// drawn, as the window's arrows do (TElementSearch::Neighbour); -1 at the
// table's edge.
int NeighbourBox(const std::vector<TTableBox>& boxes, std::size_t from, int key)
{
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    const QRect origin = boxes[from].rect.toRect();
    int best = -1;
    std::tuple<int, int, int> bestScore; // row distance, column distance, tie
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRect r = boxes[i].rect.toRect();
        const int dx = r.x() - origin.x();
        const int dy = r.y() - origin.y();
        std::tuple<int, int, int> score;
        if (across) {
            if (dy != 0 || dx * sign <= 0) continue;
            score = {0, dx * sign, 0};
        } else {
            if (dy * sign <= 0 || std::abs(dx) >= origin.width()) continue;
            score = {dy * sign, std::abs(dx), dx * sign};
        }
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

} // namespace

QRectF TPresentationLayout::Map(const QRectF& r) const
{
    return {origin + r.topLeft() * scale, r.size() * scale};
}

int TPresentationLayout::TileAt(const QPointF& point) const
{
    for (const TPresentationTile& tile : tiles)
        if (tile.rect.contains(point)) return tile.z;
    return 0;
}

// Places the number, symbol and name bands of `tile` in its rectangle, as
// fractions of its height: the number on top, the symbol in the middle, the
// name at the bottom when it is shown; a value on the tile takes the lower
// quarter and the others move up.
static void SetTileBands(TPresentationTile& tile, bool names, bool withValue)
{
    const QRectF r = tile.rect;
    const double h = r.height();
    auto band = [&](double from, double to) {
        return QRectF(r.left(), r.top() + from * h, r.width(), (to - from) * h);
    };
    tile.nameBand = QRectF();
    if (names && withValue) {
        tile.numberBand = band(0.03, 0.21);
        tile.symbolBand = band(0.21, 0.51);
        tile.nameBand = band(0.51, 0.72);
        tile.numberPixels = 0.15 * h;
        tile.symbolPixels = 0.27 * h;
        tile.namePixels = 0.13 * h;
    } else if (names) {
        tile.numberBand = band(0.04, 0.26);
        tile.symbolBand = band(0.26, 0.68);
        tile.nameBand = band(0.68, 0.94);
        tile.numberPixels = 0.18 * h;
        tile.symbolPixels = 0.36 * h;
        tile.namePixels = 0.15 * h;
    } else if (withValue) {
        tile.numberBand = band(0.03, 0.27);
        tile.symbolBand = band(0.27, 0.68);
        tile.numberPixels = 0.2 * h;
        tile.symbolPixels = 0.33 * h;
    } else {
        tile.numberBand = band(0.04, 0.34);
        tile.symbolBand = band(0.34, 0.94);
        tile.numberPixels = 0.24 * h;
        tile.symbolPixels = 0.42 * h;
    }
}

TPresentationLayout LayOutPresentation(const TTablePicture& picture, const QRectF& panel, const QSizeF& screen)
{
    TPresentationLayout layout;
    // The scene: the title line above the table, whose area takes in the
    // summary panel's place.
    const double titleHeight = TablePictureSize(picture).height() - picture.tableSize.height();
    QRectF scene = QRectF(QPointF(0, 0), picture.tableSize).united(panel);
    const QRectF title(scene.left(), scene.top() - titleHeight, scene.width(), titleHeight);
    scene.setTop(title.top());
    if (scene.isEmpty() || screen.isEmpty()) return layout;

    layout.scale = std::min(screen.width() / scene.width(), screen.height() / scene.height());
    layout.origin = QPointF((screen.width() - scene.width() * layout.scale) / 2,
                            (screen.height() - scene.height() * layout.scale) / 2) -
                    scene.topLeft() * layout.scale;
    layout.title = layout.Map(title);
    layout.panel = panel.isEmpty() ? QRectF() : layout.Map(panel);
    layout.showNames = !picture.boxes.empty() && layout.scale >= 2;

    for (const TTableBox& box : picture.boxes) {
        TPresentationTile tile;
        tile.z = box.z;
        tile.rect = layout.Map(box.rect);
        SetTileBands(tile, layout.showNames, false);
        layout.tiles.push_back(tile);
    }
    return layout;
}

TPresentationView::TPresentationView(MainWindow& window) : QWidget(&window, Qt::Window), window_(window)
{
    setObjectName(QStringLiteral("PresentationView"));
    setWindowTitle(window.windowTitle());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The window's panel and search field are built first: their places
    // are the ones the view scales.
    window.BuildSummaryPanel();
    window.BuildElementSearch();
    const TElementModel& model = window.ElementData().Model();
    QStringList symbols;
    for (int z = 1; z <= kElementCount; ++z) {
        names_ << model.Text(z, "_NOM");
        const QAbstractButton* button = window.ElementButtonGroup().button(z);
        symbols << (button ? button->text() : QString());
    }

    search_ = new TElementSearch(this);
    search_->SetElements(symbols, names_);
    connect(search_, &TElementSearch::matchChanged, this, GuardedSlot([this](int z) { SetFocusElement(z); }));
    connect(search_, &TElementSearch::cleared, this, GuardedSlot([this] { SetFocusElement(0); }));
    connect(search_, &TElementSearch::openRequested, this, GuardedSlot([this](int z) { OpenSheet(z); }));
    connect(&window, &MainWindow::viewChanged, this, GuardedSlot([this] { Refresh(); }));
    Refresh();
}

void TPresentationView::Refresh()
{
    picture_ = TablePictureOf(window_);
    panelPlace_ = TablePlaceOf(window_, picture_, window_.findChild<QWidget*>(QStringLiteral("Panel1")));
    searchPlace_ = TablePlaceOf(window_, picture_, window_.findChild<QWidget*>(QStringLiteral("ElementSearch")));
    layout_ = LayOutPresentation(picture_, panelPlace_, size());
    PlaceSearchField();
    update();
}

void TPresentationView::PlaceSearchField()
{
    if (searchPlace_.isEmpty() || layout_.scale <= 0) return;
    search_->setGeometry(layout_.Map(searchPlace_).toRect());
    search_->setFont(ScaledFont(SansFont(13, true), 13 * layout_.scale));
}

void TPresentationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Guarded([&] { Refresh(); });
}

void TPresentationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), picture_.background);
    if (layout_.scale <= 0) return;
    const double s = layout_.scale;

    // The title: the view, and the criteria of a selection.
    p.setPen(Qt::white);
    p.setFont(ScaledFont(SansFont(16, true), kTitlePixels * s));
    p.drawText(layout_.title.adjusted(4 * s, 0, -4 * s, -6 * s), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               picture_.title);

    for (std::size_t i = 0; i < picture_.boxes.size() && i < layout_.tiles.size(); ++i)
        PaintTile(p, picture_.boxes[i], layout_.tiles[i]);
    // The staircase between metals and non-metals of the families' and
    // blocks' views, over the tiles as in the window, at the table's scale.
    if (!picture_.staircase.empty()) {
        std::vector<QLineF> lines;
        for (const QLineF& line : picture_.staircase)
            lines.emplace_back(layout_.origin + line.p1() * s, layout_.origin + line.p2() * s);
        PaintStaircase(p, lines, s);
    }

    p.setPen(Qt::white);
    p.setFont(ScaledFont(SansFont(13, true), kLabelPixels * s));
    for (const TTableLabel& label : picture_.labels)
        p.drawText(layout_.Map(label.rect.adjusted(0, 0, 8, 0)), Qt::AlignLeft | Qt::AlignTop, label.text);

    // The legend as the window draws it, scaled: its texts are drawn by the
    // painter at the scaled size, not enlarged from pixels.
    if (picture_.legend) {
        p.save();
        p.translate(layout_.origin);
        p.scale(s, s);
        PaintTableLegend(p, *picture_.legend);
        p.restore();
    }
    if (summary_) PaintPanel(p);
}

void TPresentationView::PaintTile(QPainter& p, const TTableBox& box, const TPresentationTile& tile) const
{
    const QRectF r = tile.rect;
    p.fillRect(r, box.fill);
    if (box.hatched) p.fillRect(r, QBrush(NoValueHatch(), Qt::BDiagPattern));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.0, layout_.scale * 0.8)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));

    // A heat map's value ("Valeurs sur les cases") takes the tile's lower
    // part: the symbol, and the name when shown, move up to make room.
    TPresentationTile bands = tile;
    if (!box.value.isEmpty()) SetTileBands(bands, !tile.nameBand.isEmpty(), true);
    p.setPen(box.text);
    p.setFont(ScaledFont(SansFont(11), bands.numberPixels));
    p.drawText(bands.numberBand, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(box.z));
    p.setFont(ScaledFont(SansFont(11, true), bands.symbolPixels));
    p.drawText(bands.symbolBand, Qt::AlignHCenter | Qt::AlignVCenter, box.symbol);
    // A long text is drawn smaller, whole, within the tile's width.
    auto fitted = [&p](const QRectF& band, double pixels, const QString& text, bool bold) {
        QFont font = ScaledFont(SansFont(11, bold), pixels);
        const double room = band.width() * 0.92;
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        if (width > room) font = ScaledFont(font, std::floor(pixels * room / width));
        p.setFont(font);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    const QString name = names_.value(box.z - 1);
    if (!bands.nameBand.isEmpty() && !name.isEmpty()) fitted(bands.nameBand, bands.namePixels, name, false);
    if (!box.value.isEmpty()) {
        const double h = r.height();
        fitted(QRectF(r.left(), r.top() + 0.72 * h, r.width(), 0.24 * h), 0.17 * h, box.value, true);
    }
    // Outside a selection the tile is veiled, its texts too, as the
    // window's button is.
    if (box.dimmed) p.fillRect(r, DimmedVeil());
    if (box.z == focus_) {
        // The window's focus ring, yellow and black, at the tile's scale.
        const double w = std::max(2.0, 2 * layout_.scale);
        p.setPen(QPen(QColor(0xFF, 0xD7, 0x00), w));
        p.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        p.setPen(QPen(Qt::black, std::max(1.0, layout_.scale)));
        p.drawRect(r.adjusted(w + 0.5, w + 0.5, -w - 0.5, -w - 0.5));
    }
}

void TPresentationView::PaintPanel(QPainter& p) const
{
    // The window's own panel, its edits on the element shown, drawn by its
    // widgets through a scaled painter: the same texts, units and layout.
    QWidget* panel = window_.findChild<QWidget*>(QStringLiteral("Panel1"));
    if (!panel || layout_.panel.isEmpty()) return;
    p.save();
    p.translate(layout_.panel.topLeft());
    p.scale(layout_.scale, layout_.scale);
    panel->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    p.restore();
}

void TPresentationView::ShowSummary(int z)
{
    if (z == summary_) return;
    summary_ = z;
    if (z) {
        // The window's table stands on the element, as when its button is
        // hovered; the window's panel itself stays as it is.
        TTextTable& table = window_.Table();
        table.Open();
        table.First();
        table.MoveBy(z - 1);
    }
    update();
}

void TPresentationView::SetFocusElement(int z)
{
    focus_ = z;
    ShowSummary(z);
    update();
}

void TPresentationView::OpenSheet(int z)
{
    pressed_ = 0;
    window_.ElementClick(z);
}

void TPresentationView::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([&] {
        // As over the window: a tile shows its summary, the background (the
        // panel too) hides it.
        ShowSummary(layout_.TileAt(event->position()));
    });
    event->accept();
}

void TPresentationView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) pressed_ = layout_.TileAt(event->position());
    event->accept();
}

void TPresentationView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a press and a release on the same tile, as on a button.
    const int z = event->button() == Qt::LeftButton ? layout_.TileAt(event->position()) : 0;
    const bool click = z != 0 && z == pressed_;
    pressed_ = 0;
    event->accept();
    if (click) Guarded([&] { OpenSheet(z); });
}

void TPresentationView::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] {
        const int key = event->key();
        if (key == Qt::Key_F11) {
            emit leaveRequested();
            return;
        }
        // Typing, Backspace, Escape over a text and Enter over a text: the
        // window's search.
        if (search_->TakeKey(*event)) return;
        switch (key) {
        case Qt::Key_Escape: emit leaveRequested(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focus_) OpenSheet(focus_);
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (event->modifiers() & ~Qt::KeypadModifier) break;
            // An arrow ends the typed search and moves from the element found.
            search_->EndTyping();
            // As in the window: the first arrow shows the focus on H, the
            // next ones move it along the table.
            if (!focus_) {
                SetFocusElement(1);
                return;
            }
            const auto from = std::find_if(picture_.boxes.begin(), picture_.boxes.end(),
                                           [&](const TTableBox& b) { return b.z == focus_; });
            if (from == picture_.boxes.end()) return;
            const int to = NeighbourBox(picture_.boxes, static_cast<std::size_t>(from - picture_.boxes.begin()), key);
            if (to >= 0) SetFocusElement(picture_.boxes[static_cast<std::size_t>(to)].z);
            return;
        }
        default: break;
        }
        QWidget::keyPressEvent(event);
    });
}

void TPresentationView::closeEvent(QCloseEvent* event)
{
    // Leaving hides the view and gives the window back its state.
    event->ignore();
    emit leaveRequested();
}

TPresentationMode::TPresentationMode(MainWindow* window, QMenu* menu) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("PresentationMode"));
    menu->addSeparator();
    QAction* full = menu->addAction(QStringLiteral("P&lein écran"));
    full->setObjectName(QStringLiteral("PleinEcran1"));
    full->setShortcut(QKeySequence(Qt::Key_F11));
    // F11 reaches the command from the view too (the view is the window's
    // own): there it leaves.
    connect(full, &QAction::triggered, this, GuardedSlot([this] {
                if (view_)
                    Leave();
                else
                    Enter();
            }));
}

void TPresentationMode::Enter()
{
    if (view_) return;
    // What leaving gives back: the window's focus and the row its summary
    // panel shows. Nothing else of the window is touched.
    focus_ = window_->focusWidget();
    TTextTable& table = window_->Table();
    summaryRow_ = table.Active() ? std::optional<int>(table.RecNo()) : std::nullopt;

    view_ = new TPresentationView(*window_);
    connect(view_, &TPresentationView::leaveRequested, this, GuardedSlot([this] { Leave(); }));
    QScreen* screen = window_->screen();
    view_->winId();
    if (screen) {
        view_->windowHandle()->setScreen(screen);
        view_->setGeometry(screen->geometry());
    }
    view_->showFullScreen();
    view_->raise();
    view_->activateWindow();
    view_->setFocus(Qt::ActiveWindowFocusReason);
}

void TPresentationMode::Leave()
{
    if (!view_) return;
    TPresentationView* view = view_;
    view_ = nullptr;
    view->hide();
    view->deleteLater();
    TTextTable& table = window_->Table();
    if (summaryRow_ && table.Active()) table.SetRecNo(*summaryRow_);
    summaryRow_.reset();
    window_->raise();
    window_->activateWindow();
    // The focus comes back as when the window is activated again: a focus
    // shown from the keyboard stays shown, one from a click stays hidden.
    if (focus_) focus_->setFocus(Qt::ActiveWindowFocusReason);
    focus_ = nullptr;
}
