// SPDX-License-Identifier: GPL-3.0-or-later
// The family and the block of each element, derived from the data file,
// against a list written out by hand here.
#include "ui/ElementData.h"
#include "ui/ElementFamily.h"

#include <QCoreApplication>
#include <QTest>

#include <array>

namespace {

// The 103 elements in order: symbol, family, block. Written from the colour
// key of the usual French school periodic table (the one of the French
// Wikipedia article "Tableau périodique des éléments": ten families, the
// metalloids B, Si, Ge, As, Sb, Te), with this program's stated choices
// where tables differ: La and Ac are transition metals of group 3 (d
// block), the lanthanides and actinides are the rows under the table, Ce to
// Lu and Th to Lr (f block), Zn, Cd and Hg are transition metals, Po a poor
// metal and At a halogen. Blocks as in the IUPAC periodic table of
// 2022 with He in the s block. Codes: al alkali, at alkaline earth, tr
// transition, la lanthanide, ac actinide, pm poor metal, md metalloid, nm
// non-metal, ha halogen, ng noble gas.
struct TExpected {
    const char* symbol;
    const char* family;
    char block;
};
constexpr std::array<TExpected, 103> kExpected = {{
    {"H", "nm", 's'},  {"He", "ng", 's'}, {"Li", "al", 's'}, {"Be", "at", 's'}, {"B", "md", 'p'},  {"C", "nm", 'p'},
    {"N", "nm", 'p'},  {"O", "nm", 'p'},  {"F", "ha", 'p'},  {"Ne", "ng", 'p'}, {"Na", "al", 's'}, {"Mg", "at", 's'},
    {"Al", "pm", 'p'}, {"Si", "md", 'p'}, {"P", "nm", 'p'},  {"S", "nm", 'p'},  {"Cl", "ha", 'p'}, {"Ar", "ng", 'p'},
    {"K", "al", 's'},  {"Ca", "at", 's'}, {"Sc", "tr", 'd'}, {"Ti", "tr", 'd'}, {"V", "tr", 'd'},  {"Cr", "tr", 'd'},
    {"Mn", "tr", 'd'}, {"Fe", "tr", 'd'}, {"Co", "tr", 'd'}, {"Ni", "tr", 'd'}, {"Cu", "tr", 'd'}, {"Zn", "tr", 'd'},
    {"Ga", "pm", 'p'}, {"Ge", "md", 'p'}, {"As", "md", 'p'}, {"Se", "nm", 'p'}, {"Br", "ha", 'p'}, {"Kr", "ng", 'p'},
    {"Rb", "al", 's'}, {"Sr", "at", 's'}, {"Y", "tr", 'd'},  {"Zr", "tr", 'd'}, {"Nb", "tr", 'd'}, {"Mo", "tr", 'd'},
    {"Tc", "tr", 'd'}, {"Ru", "tr", 'd'}, {"Rh", "tr", 'd'}, {"Pd", "tr", 'd'}, {"Ag", "tr", 'd'}, {"Cd", "tr", 'd'},
    {"In", "pm", 'p'}, {"Sn", "pm", 'p'}, {"Sb", "md", 'p'}, {"Te", "md", 'p'}, {"I", "ha", 'p'},  {"Xe", "ng", 'p'},
    {"Cs", "al", 's'}, {"Ba", "at", 's'}, {"La", "tr", 'd'}, {"Ce", "la", 'f'}, {"Pr", "la", 'f'}, {"Nd", "la", 'f'},
    {"Pm", "la", 'f'}, {"Sm", "la", 'f'}, {"Eu", "la", 'f'}, {"Gd", "la", 'f'}, {"Tb", "la", 'f'}, {"Dy", "la", 'f'},
    {"Ho", "la", 'f'}, {"Er", "la", 'f'}, {"Tm", "la", 'f'}, {"Yb", "la", 'f'}, {"Lu", "la", 'f'}, {"Hf", "tr", 'd'},
    {"Ta", "tr", 'd'}, {"W", "tr", 'd'},  {"Re", "tr", 'd'}, {"Os", "tr", 'd'}, {"Ir", "tr", 'd'}, {"Pt", "tr", 'd'},
    {"Au", "tr", 'd'}, {"Hg", "tr", 'd'}, {"Tl", "pm", 'p'}, {"Pb", "pm", 'p'}, {"Bi", "pm", 'p'}, {"Po", "pm", 'p'},
    {"At", "ha", 'p'}, {"Rn", "ng", 'p'}, {"Fr", "al", 's'}, {"Ra", "at", 's'}, {"Ac", "tr", 'd'}, {"Th", "ac", 'f'},
    {"Pa", "ac", 'f'}, {"U", "ac", 'f'},  {"Np", "ac", 'f'}, {"Pu", "ac", 'f'}, {"Am", "ac", 'f'}, {"Cm", "ac", 'f'},
    {"Bk", "ac", 'f'}, {"Cf", "ac", 'f'}, {"Es", "ac", 'f'}, {"Fm", "ac", 'f'}, {"Md", "ac", 'f'}, {"No", "ac", 'f'},
    {"Lr", "ac", 'f'},
}};

QString FamilyOfCode(const char* code)
{
    static const std::array<std::pair<const char*, const char*>, 10> names = {{
        {"al", "métaux alcalins"},
        {"at", "métaux alcalino-terreux"},
        {"tr", "métaux de transition"},
        {"la", "lanthanides"},
        {"ac", "actinides"},
        {"pm", "métaux pauvres"},
        {"md", "métalloïdes"},
        {"nm", "non-métaux"},
        {"ha", "halogènes"},
        {"ng", "gaz nobles"},
    }};
    for (const auto& [c, name] : names)
        if (qstrcmp(c, code) == 0) return QString::fromUtf8(name);
    return {};
}

} // namespace

class TestElementFamily : public QObject {
    Q_OBJECT
private slots:
    void familiesAndBlocks_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("block");
        for (int z = 1; z <= 103; ++z) {
            const TExpected& e = kExpected[static_cast<std::size_t>(z - 1)];
            QTest::newRow(e.symbol) << z << FamilyOfCode(e.family) << QString(QChar::fromLatin1(e.block));
        }
    }

    void familiesAndBlocks()
    {
        QFETCH(int, z);
        QFETCH(QString, family);
        QFETCH(QString, block);
        static const std::vector<TElementClass> classes = ClassifyElements(TElementData::Load());
        QCOMPARE(classes.size(), std::size_t(103));
        const TElementClass& c = classes[static_cast<std::size_t>(z - 1)];
        QVERIFY(c.family && c.block);
        QCOMPARE(FamilyName(*c.family), family);
        QCOMPARE(BlockName(*c.block), block);
        QCOMPARE(ClassText(c, kFamilyField), family);
        QCOMPARE(ClassText(c, kBlockField), block);
    }

    // The families name each other apart, and the names read back.
    void namesReadBack()
    {
        for (int f = 0; f < kFamilyCount; ++f)
            QCOMPARE(FamilyNamed(FamilyName(static_cast<TFamily>(f))), std::optional(static_cast<TFamily>(f)));
        for (int b = 0; b < kBlockCount; ++b)
            QCOMPARE(BlockNamed(BlockName(static_cast<TBlock>(b))), std::optional(static_cast<TBlock>(b)));
        QCOMPARE(FamilyNamed(QStringLiteral("métaux")), std::nullopt);
    }

    // A place the table does not hold has no class; an unreadable
    // configuration leaves the block to the group.
    void outsideTheTable()
    {
        const TElementClass none = ClassifyElement(104, 0, 0, "");
        QVERIFY(!none.family && !none.block);
        QCOMPARE(ClassifyElement(31, 4, 13, "").block, std::optional(TBlock::P));
        QCOMPARE(ClassifyElement(24, 4, 6, "?").block, std::optional(TBlock::D));
    }
};

QTEST_GUILESS_MAIN(TestElementFamily)
#include "tst_elementfamily.moc"
