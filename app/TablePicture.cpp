// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TablePicture.h"

#include "app/HeatMap.h"
#include "app/ElementButton.h"
#include "app/MainWindow.h"
#include "metafile/SaveFile.h"
#include "ui/Fonts.h"
#include "ui/PropertyCatalogue.h"
#include "widgets/AnsiText.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <functional>

namespace {

// The title line above the table, in the picture's own pixels.
constexpr double kTitleHeight = 30;
// The free border kept around the table's boxes and labels.
constexpr double kTableBorder = 10;
// The legend's places inside its rectangle, as the window draws it.
constexpr double kLegendLine = 14;
const QMarginsF kPageMargins(10, 10, 10, 10);   // millimetres

QPageLayout LandscapeA4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, kPageMargins, QPageLayout::Millimeter);
}

void PaintLegend(QPainter& p, const TTableLegend& legend)
{
    const QRectF r = legend.rect;
    p.setPen(Qt::white);
    p.setFont(SansFont(11, true));
    p.drawText(QRectF(r.left(), r.top(), r.width(), kLegendLine), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(legend.caption, Qt::ElideRight, static_cast<int>(r.width())));
    p.setFont(SansFont(11));
    p.drawText(QRectF(r.left(), r.top() + 15, r.width(), kLegendLine), Qt::AlignLeft | Qt::AlignVCenter,
               legend.scale);
    if (!legend.bottom.isEmpty()) {
        const QRectF bar(r.left(), r.top() + 31, r.width(), 12);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        for (int i = 0; i <= 16; ++i) gradient.setColorAt(i / 16.0, HeatColour(i / 16.0));
        p.fillRect(bar, gradient);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(bar);
        const QRectF ends(r.left(), bar.bottom() + 3, r.width(), kLegendLine);
        p.drawText(ends, Qt::AlignLeft | Qt::AlignVCenter, legend.bottom);
        p.drawText(ends, Qt::AlignRight | Qt::AlignVCenter, legend.top);
    }
    const QRectF sample(r.left(), r.top() + 61, 22, 11);
    p.fillRect(sample, NoValueFill());
    p.fillRect(sample, QBrush(NoValueHatch(), Qt::BDiagPattern));
    p.setPen(Qt::white);
    p.drawRect(sample);
    p.drawText(QRectF(sample.right() + 5, sample.top() - 2, r.width(), kLegendLine),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("sans valeur"));
}

// Paints into a device opened by `painter`, on `area` (device coordinates).
void PaintOn(QPainter& painter, const TTablePicture& picture, const QRectF& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintTablePicture(painter, picture, area);
}

} // namespace

QString PlainTableTitle()
{
    return QStringLiteral("Tableau périodique des éléments");
}

TTablePicture TablePictureOf(const MainWindow& window, const QDate& date)
{
    TTablePicture picture;
    picture.date = date;
    picture.background = window.centralWidget()->palette().color(QPalette::Window);
    const QWidget* client = window.centralWidget();

    QRectF bounds;
    for (QAbstractButton* b : window.ElementButtonGroup().buttons()) {
        const auto* button = static_cast<const ElementButton*>(b);
        TTableBox box;
        box.z = window.ElementButtonGroup().id(b);
        box.symbol = button->text();
        box.rect = QRectF(button->geometry());
        if (button->HasFill()) {
            box.fill = button->Fill();
            box.text = button->FillText();
            box.hatched = button->Hatched();
        } else {
            box.fill = button->palette().color(QPalette::Button);
            box.text = button->palette().color(QPalette::ButtonText);
        }
        bounds = bounds.united(box.rect);
        picture.boxes.push_back(box);
    }
    std::sort(picture.boxes.begin(), picture.boxes.end(),
              [](const TTableBox& a, const TTableBox& b) { return a.z < b.z; });
    // The period and group numbers: the labels that stand on the table
    // itself (the summary panel's and the legend's are their own children).
    for (const QLabel* l : client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        picture.labels.push_back({l->text(), QRectF(l->geometry())});
        bounds = bounds.united(QRectF(l->geometry()));
    }

    const int property = window.HeatProperty();
    const auto* heat = client->findChild<const THeatMap*>(QStringLiteral("HeatLegend"));
    if (property >= 0 && heat) {
        TTableLegend legend;
        legend.caption = QString::fromUtf8(PropertiesOf(TPropertyPlace::HeatMap)[static_cast<std::size_t>(property)]->axis);
        legend.bottom = heat->BottomText();
        legend.top = heat->TopText();
        legend.scale = legend.bottom.isEmpty() ? QStringLiteral("aucune valeur")
                       : heat->Logarithmic()   ? QStringLiteral("échelle logarithmique")
                                               : QStringLiteral("échelle linéaire");
        legend.rect = QRectF(heat->geometry());
        bounds = bounds.united(legend.rect);
        picture.title = legend.caption + QStringLiteral(" — ") + legend.scale;
        picture.legend = legend;
    } else {
        picture.title = PlainTableTitle();
    }

    // Everything is placed relative to the table's own corner.
    bounds.adjust(-kTableBorder, -kTableBorder, kTableBorder, kTableBorder);
    const QPointF origin = bounds.topLeft();
    for (TTableBox& box : picture.boxes) box.rect.translate(-origin);
    for (TTableLabel& label : picture.labels) label.rect.translate(-origin);
    if (picture.legend) picture.legend->rect.translate(-origin);
    picture.tableSize = bounds.size();
    return picture;
}

QSizeF TablePictureSize(const TTablePicture& picture)
{
    return {picture.tableSize.width(), picture.tableSize.height() + kTitleHeight};
}

void PaintTablePicture(QPainter& p, const TTablePicture& picture, const QRectF& target)
{
    const QSizeF size = TablePictureSize(picture);
    if (size.isEmpty() || target.isEmpty()) return;
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    p.save();
    p.translate(target.left() + (target.width() - size.width() * scale) / 2,
                target.top() + (target.height() - size.height() * scale) / 2);
    p.scale(scale, scale);

    // The title line: the title on the left, the date on the right.
    const QRectF titleLine(0, 0, size.width(), kTitleHeight - 6);
    p.setPen(Qt::black);
    p.setFont(SansFont(16, true));
    p.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, picture.title);
    p.setFont(SansFont(11));
    p.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter,
               QLocale(QLocale::French, QLocale::France).toString(picture.date, QStringLiteral("d MMMM yyyy")));

    p.translate(0, kTitleHeight);
    p.fillRect(QRectF(QPointF(0, 0), picture.tableSize), picture.background);

    const QFont symbolFont = SansFont(11);
    for (const TTableBox& box : picture.boxes) {
        p.fillRect(box.rect, box.fill);
        if (box.hatched) p.fillRect(box.rect, QBrush(NoValueHatch(), Qt::BDiagPattern));
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.rect.adjusted(0.4, 0.4, -0.4, -0.4));
        p.setPen(box.text);
        p.setFont(symbolFont);
        p.drawText(box.rect, Qt::AlignCenter, box.symbol);
    }
    p.setPen(Qt::white);
    p.setFont(SansFont(13, true));
    for (const TTableLabel& label : picture.labels)
        p.drawText(label.rect.adjusted(0, 0, 8, 0), Qt::AlignLeft | Qt::AlignTop, label.text);
    if (picture.legend) PaintLegend(p, *picture.legend);
    p.restore();
}

bool PrintTablePicture(const TTablePicture& picture, QPrinter& printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
    printer.setDocName(picture.title);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter starts at the printable area's corner, inside the margins.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintOn(painter, picture, QRectF(0, 0, area.width(), area.height()));
    return painter.end();
}

QString ExportTablePicture(const TTablePicture& picture, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSizeF size = TablePictureSize(picture);
    // Each kind is made in memory, then written whole by the one file
    // writer, so that a full disk never leaves a short file behind.
    std::function<bool(QIODevice&)> produce;
    if (suffix == QLatin1String("pdf")) {
        produce = [&](QIODevice& device) {
            QPdfWriter writer(&device);
            writer.setPageLayout(LandscapeA4());
            writer.setResolution(600);
            writer.setTitle(picture.title);
            writer.setCreator(QStringLiteral("Vantrel"));
            QPainter painter;
            if (!painter.begin(&writer)) return false;
            const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
            PaintOn(painter, picture, QRectF(0, 0, area.width(), area.height()));
            return painter.end();
        };
    } else if (suffix == QLatin1String("svg")) {
        produce = [&](QIODevice& device) {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setSize(size.toSize());
            svg.setViewBox(QRectF(QPointF(0, 0), size));
            svg.setResolution(96);
            svg.setTitle(picture.title);
            svg.setDescription(QStringLiteral("Vantrel"));
            QPainter painter;
            if (!painter.begin(&svg)) return false;
            PaintOn(painter, picture, QRectF(QPointF(0, 0), size));
            return painter.end();
        };
    } else if (suffix == QLatin1String("png")) {
        produce = [&](QIODevice& device) {
            // Twice the picture's size, for print: 192 dots per inch.
            constexpr int kScale = 2;
            QImage image((size * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDotsPerMeterX(qRound(96.0 * kScale / 0.0254));
            image.setDotsPerMeterY(qRound(96.0 * kScale / 0.0254));
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                PaintOn(painter, picture, QRectF(QPointF(0, 0), size * kScale));
            }
            return image.save(&device, "PNG");
        };
    } else {
        return QStringLiteral("Le fichier « %1 » n'a pas un type connu : choisissez un nom en .pdf, .svg ou .png.")
            .arg(QFileInfo(path).fileName());
    }
    try {
        SaveWholeFile(path, produce);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    }
    return {};
}
