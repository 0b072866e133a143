// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartWindow.h"

#include "charts/ChartToolbar.h"
#include "charts/ChartView.h"
#include "charts/PropertySelector.h"
#include "ui/Fonts.h"

#include <QDialog>
#include <QTabWidget>
#include <QVBoxLayout>

TChartWindowParts LayOutChartWindow(QDialog& window, const std::vector<TChartPageDef>& pages, int clientWidth,
                                    int clientHeight)
{
    window.setFont(SansFont(11));
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(false);
    window.resize(clientWidth, clientHeight);

    TChartWindowParts parts;
    parts.panel = new QWidget(&window);
    parts.panel->setObjectName(QStringLiteral("Panel2"));
    parts.pages = new QTabWidget(parts.panel);
    parts.pages->setObjectName(QStringLiteral("PageControl1"));
    parts.toolbar = new TChartToolbar(parts.pages, &window);

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(parts.toolbar);
    layout->addWidget(parts.panel, 1);
    auto* panelLayout = new QVBoxLayout(parts.panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(parts.pages);

    for (const TChartPageDef& def : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(def.sheetName));
        auto* chart = new TChartView(def.kind, sheet);
        chart->setObjectName(QString::fromLatin1(def.chartName));
        chart->Series()->setObjectName(QString::fromLatin1(def.seriesName));
        chart->SetZoomSteps(def.zoomSteps);
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addWidget(chart);
        parts.pages->addTab(sheet, QString::fromUtf8(def.caption));
        parts.charts.push_back(chart);
    }
    parts.pages->setCurrentIndex(0);
    return parts;
}
