// Spreadsheet export of a result page, checked in the written workbook.
#include "PageFixture.h"
#include "output/ExportToExcel.h"
#include "support/TestUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

using namespace fixture;

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One member of a workbook (a zip of XML parts).
QByteArray part(const QString& xlsx, const char* name)
{
    // Opens the workbook again for each part and returns an empty array if the zip cannot be
    // opened, the member is absent, or the member cannot be opened.
    QByteArray out;
    zip_t* z = zip_open(QFile::encodeName(xlsx).constData(), ZIP_RDONLY, nullptr);
    if (!z) return out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            // The buffer is sized from the stat, then cut to the bytes actually read; a failed
            // read returns -1, which is clamped to 0 so the result is empty.
            out.resize(qsizetype(st.size));
            out.resize(qsizetype(std::max<zip_int64_t>(0, zip_fread(f, out.data(), st.size))));
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

// The parts of a workbook that an XML reader refuses, with its reason.
QStringList brokenParts(const QString& xlsx)
{
    zip_t* z = zip_open(QFile::encodeName(xlsx).constData(), ZIP_RDONLY, nullptr);
    // A file that cannot be opened as a zip gives this one entry and nothing else.
    if (!z) return {QStringLiteral("not a zip")};
    QStringList names;
    // All names are collected and the zip is closed before parsing, since part() opens the archive
    // on its own for each member.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names << QString::fromUtf8(zip_get_name(z, i, 0));
    zip_close(z);
    QStringList broken;
    for (const QString& name : names) {
        // Every member is parsed to its end; a well-formedness error is listed as, for example,
        // "xl/worksheets/sheet1.xml: " followed by the reader's reason.
        QXmlStreamReader r(part(xlsx, name.toUtf8().constData()));
        while (!r.atEnd()) r.readNext();
        if (r.hasError()) broken << name + QStringLiteral(": ") + r.errorString();
    }
    // A missing sharedStrings part is also listed, since readSheet resolves text cells through it.
    if (!names.contains(QStringLiteral("xl/sharedStrings.xml"))) broken << QStringLiteral("no shared strings");
    return broken;
}

struct Cell {
    QString type;  // "s" shared string, "n" number, "" blank
    QString text;  // string or number as written
    // Index into the Sheet's per-style lists, taken from the cell's s attribute; it is 0 when the
    // attribute is absent.
    int style = 0;
};

// The first sheet of a workbook: cells by reference ("A1"), column widths,
// and for every cell style whether its font is bold, its size and its
// number format.
struct Sheet {
    QMap<QString, Cell> cells;
    QMap<int, double> widths;  // 1-based column -> width
    // One (bold, point size) pair per cellXfs style, in order, taken from the font that style
    // points at.
    QList<QPair<bool, double>> styleFont;
    QStringList styleFormat;  // the format code of each style ("" for General)

    // A cell with an empty type counts as absent: a c element with no t attribute and no v child
    // keeps an empty type, so a cell that only carries a style is not "had".
    bool has(const QString& ref) const { return cells.contains(ref) && !cells[ref].type.isEmpty(); }
    QString text(const QString& ref) const { return cells.value(ref).text; }
    // A reference with no cell gives a default Cell of style 0, so bold, size and format then
    // describe style 0.
    bool bold(const QString& ref) const { return styleFont.value(cells.value(ref).style).first; }
    double size(const QString& ref) const { return styleFont.value(cells.value(ref).style).second; }
    QString format(const QString& ref) const { return styleFormat.value(cells.value(ref).style); }
};

Sheet readSheet(const QString& xlsx)
{
    Sheet s;
    QStringList strings;
    // Shared strings are indexed in the order of their t elements, and a cell's v holds that
    // index.
    QXmlStreamReader sst(part(xlsx, "xl/sharedStrings.xml"));
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == u"t")
            strings << sst.readElementText();

    QList<QPair<bool, double>> fonts;
    QMap<int, QString> formats;
    QXmlStreamReader st(part(xlsx, "xl/styles.xml"));
    bool inCellXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        // Custom number formats are keyed by id; an id with no numFmt element gives an empty
        // format code, which the tests read as General.
        if (st.isStartElement() && st.name() == u"numFmt")
            formats[st.attributes().value("numFmtId").toInt()] = st.attributes().value("formatCode").toString();
        // Each font starts as not bold at size 11, and the b and sz elements that follow change
        // the font last added.
        if (st.isStartElement() && st.name() == u"font") fonts.append({false, 11});
        if (st.isStartElement() && st.name() == u"b" && !fonts.isEmpty()) fonts.last().first = true;
        if (st.isStartElement() && st.name() == u"sz" && !fonts.isEmpty())
            fonts.last().second = st.attributes().value("val").toDouble();
        // True only between the start and end of cellXfs, so xf elements under other parents are
        // not taken as cell styles.
        if (st.name() == u"cellXfs") inCellXfs = st.isStartElement();
        if (inCellXfs && st.isStartElement() && st.name() == u"xf") {
            s.styleFont.append(fonts.value(st.attributes().value("fontId").toInt()));
            s.styleFormat.append(formats.value(st.attributes().value("numFmtId").toInt()));
        }
    }

    QXmlStreamReader ws(part(xlsx, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!ws.atEnd()) {
        ws.readNext();
        if (!ws.isStartElement()) continue;
        if (ws.name() == u"col") {
            const int min = ws.attributes().value("min").toInt(), max = ws.attributes().value("max").toInt();
            // A col element covers min through max; for example min 2, max 4, width 12 sets
            // columns 2, 3 and 4 to 12.
            for (int c = min; c <= max; ++c) s.widths[c] = ws.attributes().value("width").toDouble();
        } else if (ws.name() == u"c") {
            // The reference is kept so the v element that follows fills this same cell.
            ref = ws.attributes().value("r").toString();
            Cell c;
            c.style = ws.attributes().value("s").toInt();
            c.type = ws.attributes().value("t").toString();
            s.cells[ref] = c;
        } else if (ws.name() == u"v") {
            Cell& c = s.cells[ref];
            const QString v = ws.readElementText();
            // An "s" cell's value is looked up in the shared strings; any other cell with a value
            // is marked "n" and keeps the value as written.
            if (c.type == u"s") c.text = strings.value(v.toInt());
            else {
                c.type = QStringLiteral("n");
                c.text = v;
            }
        }
    }
    return s;
}

// Maps 1 to "A", 13 to "M" and 22 to "V"; only single letters are produced.
QString col(int c) { return QString(QChar(u'A' + c - 1)); }

// Each test gets its own database and recording UI; TearDown deletes every file the UI was asked
// to open, so no workbook stays in the temp folder.
class Export : public ::testing::Test {
protected:
    TestDb t;
    TestUi ui;
    void TearDown() override
    {
        for (const QString& f : ui.openedFiles) QFile::remove(f);
    }
    // The path of the first file handed to the opener, or empty if none was.
    QString written() const { return ui.openedFiles.value(0); }
};

}  // namespace

TEST_F(Export, SheetLayoutValuesAndTypes)
{
    addIssue(t, 2150, "2012-04-24");
    const int adv = addAttorney(t, "ADVOGADOS ASSOCIADOS");
    Process a;
    a.processo = 123;
    a.deposito = "2001-02-03";
    a.vigencia = "2011-02-03";
    a.marca = "ÁGUA VIVA";
    a.classe = "25.10";
    a.cgccpf = "01234567000189";
    a.nclclasse = 5;
    a.codprocurador = adv;
    addProcess(t, a);
    // Process b leaves its dates, attorney, class and Nice class unset, and refers to an issue
    // that has no row.
    Process b;  // Null dates, attorney, class and Nice class
    b.processo = 90000001;
    b.deposito.clear();
    b.revista = 9999;  // no issue row: Null issue date
    addProcess(t, b);
    Process early;  // a date before the sheet's first one
    early.processo = 90000002;
    early.deposito = "1899-12-31";
    addProcess(t, early);

    Recordset rs = page(t);
    ASSERT_EQ(rs.recordCount(), 3);
    const QString procdvA = rs.at(0, "procdv").toString();
    // The cursor is moved away from the start so the test can show that the export puts it back at
    // position 0.
    rs.moveLast();
    // The pointer is set to Hourglass first, so that the export's reset to Default can be seen.
    ui.setPointer(vb::Hourglass);
    ExportToExcel("Pesquisa por Marca: ÁGUA", rs);

    ASSERT_EQ(ui.openedFiles.size(), 1);
    const QFileInfo fi(written());
    EXPECT_EQ(fi.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(fi.suffix(), "xlsx");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, "Dados exportados com sucesso !");
    EXPECT_EQ(ui.lastMessage().style, vb::Information);
    EXPECT_TRUE(ui.lastMessage().title.isEmpty());
    EXPECT_EQ(ui.pointer(), vb::Default);
    EXPECT_EQ(rs.position(), 0);

    const Sheet s = readSheet(written());
    EXPECT_EQ(s.text("A1"), "Pesquisa por Marca: ÁGUA");
    const QStringList headings = {"Processo", "RPI",   "Data",    "Despacho", "Depósito",     "Vigência",  "Marca",
                                  "NCL",      "ClasseAntiga", "Titular", "UF", "CGC/CPF/INPI", "Procurador"};
    // The 13 headings fill row 2 from A to M.
    for (int c = 1; c <= 13; ++c) EXPECT_EQ(s.text(col(c) + "2"), headings[c - 1]) << c;
    // Rows 1 and 2 are bold at size 10 across 22 columns, A to V; W1 being absent shows the styled
    // range stops at column 22.
    for (int c = 1; c <= 22; ++c)
        for (const char* r : {"1", "2"}) {
            EXPECT_TRUE(s.bold(col(c) + r)) << col(c).toStdString() << r;
            EXPECT_EQ(s.size(col(c) + r), 10) << col(c).toStdString() << r;
        }
    EXPECT_FALSE(s.cells.contains("W1"));
    EXPECT_FALSE(s.bold("B3"));

    // Texts stay texts with their leading zeros; numbers stay numbers.
    EXPECT_EQ(s.cells["A3"].type, "s");
    EXPECT_EQ(s.text("A3"), procdvA);
    // procdv begins with the process number padded to eight digits, 123 giving "00000123", and it
    // is written as text so the zeros survive.
    EXPECT_TRUE(procdvA.startsWith("00000123"));
    EXPECT_EQ(s.cells["B3"].type, "n");
    EXPECT_EQ(s.text("B3"), "2150");
    // Dates are date cells (days since 30/12/1899) shown dd/mm/yyyy.
    for (const char* ref : {"C3", "E3", "F3"}) {
        EXPECT_EQ(s.cells[ref].type, "n") << ref;
        EXPECT_EQ(s.format(ref), "dd/mm/yyyy") << ref;
        EXPECT_FALSE(s.bold(ref)) << ref;
    }
    EXPECT_EQ(s.text("C3"), "41023");  // 24/04/2012
    EXPECT_EQ(s.text("E3"), "36925");  // 03/02/2001
    EXPECT_EQ(s.text("F3"), "40577");  // 03/02/2011
    EXPECT_EQ(s.format("B3"), "");
    EXPECT_EQ(s.text("D3"), "IPAS009");
    EXPECT_EQ(s.text("G3"), "ÁGUA VIVA");
    EXPECT_EQ(s.cells["H3"].type, "s");
    // Nice class 5 is written as the two-digit text "05".
    EXPECT_EQ(s.text("H3"), "05");
    EXPECT_EQ(s.text("I3"), "25.10");
    EXPECT_EQ(s.cells["I3"].type, "s");
    EXPECT_EQ(s.text("J3"), "TITULAR");
    EXPECT_EQ(s.text("K3"), "SP");
    EXPECT_EQ(s.cells["L3"].type, "s");
    EXPECT_EQ(s.text("L3"), "01234567000189");
    EXPECT_EQ(s.text("M3"), "ADVOGADOS ASSOCIADOS");

    // Null gives an empty cell; the other cells of the row are written.
    for (const char* ref : {"C4", "E4", "F4", "H4", "I4", "L4", "M4"}) EXPECT_FALSE(s.has(ref)) << ref;
    EXPECT_EQ(s.text("B4"), "9999");
    EXPECT_EQ(s.text("G4"), "MARCA");
    EXPECT_EQ(s.cells["E5"].type, "s");
    // The date before the first day the sheet can hold is written as text in dd/mm/yyyy form, not
    // as a date number.
    EXPECT_EQ(s.text("E5"), "31/12/1899");
    // Only three data rows are written, so row 6 holds nothing.
    EXPECT_FALSE(s.has("A6"));

    // codserv is not exported anywhere.
    for (const Cell& c : s.cells) EXPECT_NE(c.text, "CODSERV-X");
}

TEST_F(Export, RowsFollowTheSortAndColumnsFitTheirContents)
{
    addIssue(t, 2150, "2012-04-24");
    // Three copies of "MARCA MUITO COMPRIDA " make 63 characters, and trimming the last space
    // leaves 62.
    const QString longMark = QString("MARCA MUITO COMPRIDA ").repeated(3).trimmed();
    const QStringList marks = {"BETA", longMark, "ALFA"};
    for (int i = 0; i < marks.size(); ++i) {
        Process p;
        p.processo = 1000 + i;
        p.marca = marks[i];
        addProcess(t, p);
    }
    Recordset rs = page(t);
    // In descending order the marks run "MARCA…", "BETA", "ALFA", so G3 to G5 follow the sort, and
    // A3 is the record at sorted position 0.
    rs.setSort("marca DESC");
    const QString title = QString("Pesquisa com um título bem mais longo que a coluna A ").repeated(2);
    ExportToExcel(title, rs);

    const Sheet s = readSheet(written());
    EXPECT_EQ(s.text("G3"), longMark);
    EXPECT_EQ(s.text("G4"), "BETA");
    EXPECT_EQ(s.text("G5"), "ALFA");
    EXPECT_EQ(s.text("A3"), rs.at(0, "procdv").toString());
    EXPECT_EQ(rs.position(), 0);
    EXPECT_EQ(s.text("A1"), title);

    // Column A fits its nine-digit numbers, not the title; Marca fits the long mark.
    ASSERT_TRUE(s.widths.contains(1) && s.widths.contains(7));
    // Column A is sized to its data, between 9 and 20, even though the title in A1 is far longer;
    // the title does not set the width.
    EXPECT_GE(s.widths[1], 9);
    EXPECT_LT(s.widths[1], 20);
    EXPECT_GE(s.widths[7], longMark.size());
    // For the 62-character mark, column G must be at least 62 and below 93.
    EXPECT_LT(s.widths[7], longMark.size() * 1.5);
    // Date columns fit "dd/mm/yyyy".
    EXPECT_GE(s.widths[5], 10);
}

TEST_F(Export, OnlyCharactersAnXmlFileMayHoldAreWritten)
{
    // A mark pasted with a noncharacter and a control character, found and
    // exported: the title and the cell hold both.
    Process p;
    p.processo = 5;
    // U+FFFF is a noncharacter and U+0001 a control character; neither may appear in XML 1.0 text,
    // while the tab may.
    p.marca = QString("ACME") + QChar(0xFFFF) + QChar(0x01) + "\t1";
    addProcess(t, p);
    Recordset rs = page(t);
    ASSERT_EQ(rs.at(0, "marca").toString(), p.marca);
    // U+D800 on its own is an unpaired surrogate, which cannot be written as UTF-8.
    const QString title = "Pesquisa por Marca - Limpa/Exata - '" + p.marca + QChar(0xD800) + "'";
    ExportToExcel(title, rs);

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, "Dados exportados com sucesso !");
    EXPECT_EQ(brokenParts(written()), QStringList());
    const Sheet s = readSheet(written());
    // Each character that is not allowed becomes one U+FFFD, and the tab is kept.
    const QString kept = QString("ACME") + QChar(0xFFFD) + QChar(0xFFFD) + "\t1";
    EXPECT_EQ(s.text("A1"), "Pesquisa por Marca - Limpa/Exata - '" + kept + QChar(0xFFFD) + "'");
    EXPECT_EQ(s.text("G3"), kept);
}

TEST_F(Export, FailuresAreReportedWithTheFileAndThePointerRestored)
{
    Process p;
    p.processo = 7;
    addProcess(t, p);

    // The opener fails, or there is none: no success, and the user is told
    // where the workbook is.
    {
        Recordset rs = page(t);
        // The recording opener is made to report failure; the workbook must stay on disk, and the
        // message must give its path with native separators.
        ui.openWithDesktopResult = false;
        ui.setPointer(vb::Hourglass);
        ExportToExcel("T", rs);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().text, QString("Os dados foram exportados para a planilha %1 , mas nenhum aplicativo "
                                                 "pôde abri-la.")
                                             .arg(QDir::toNativeSeparators(written())));
        EXPECT_EQ(ui.lastMessage().icon(), vb::Exclamation);
        EXPECT_TRUE(QFile::exists(written()));
        EXPECT_EQ(ui.pointer(), vb::Default);
    }

    // A page without one of the exported columns.
    {
        // The first block's workbook is deleted here, while written() still names it.
        QFile::remove(written());
        ui.clear();
        // A query with only processo and procdv lacks the other exported columns, so writing
        // fails: a Critical message, no file opened, the pointer reset and the cursor back at 0.
        Recordset rs = t.db().query("SELECT processo, calc_cd(processo) procdv FROM Processos");
        ui.setPointer(vb::Hourglass);
        ExportToExcel("T", rs);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().icon(), vb::Critical);
        EXPECT_TRUE(ui.lastMessage().text.contains("Não foi possível gravar a planilha"));
        EXPECT_TRUE(ui.openedFiles.isEmpty());
        EXPECT_EQ(ui.pointer(), vb::Default);
        EXPECT_EQ(rs.position(), 0);
    }

    // The temporary folder cannot be written.
    {
        ui.clear();
        ui.openWithDesktopResult = true;
        const QByteArray old = qgetenv("TMPDIR");
        // QDir::tempPath reads TMPDIR on Unix, so the export aims at a folder that does not exist;
        // the old value is put back right after, and the variable is unset if it was empty.
        qputenv("TMPDIR", "/nonexistent/quorvanta-test");
        Recordset rs = page(t);
        ui.setPointer(vb::Hourglass);
        ExportToExcel("T", rs);
        qputenv("TMPDIR", old);
        if (old.isEmpty()) qunsetenv("TMPDIR");
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().icon(), vb::Critical);
        EXPECT_TRUE(ui.lastMessage().text.contains("/nonexistent/quorvanta-test")) << ui.lastMessage().text.toStdString();
        EXPECT_TRUE(ui.openedFiles.isEmpty());
        EXPECT_EQ(ui.pointer(), vb::Default);
    }
}

namespace {

// A clock whose time runs on by a second at every reading.
struct RunningClock : TestClock {
    // at is mutable because monotonicMs is const; each reading adds 1000 ms, so the third reading
    // returns 3000.
    mutable qint64 at = 0;
    qint64 monotonicMs() const override { return at += 1000; }
};

}  // namespace

TEST(DesktopOpener, TakesTheOpenersVerdictWithoutWaitingOnOneThatStays)
{
    {
        // Exiting with 3, being killed by a signal, or a program that does not exist all count as
        // failure; only exit 0 succeeds, and with no time passing the clock records no waits.
        TestClock clock;  // no time passes: only the opener's end decides
        EXPECT_FALSE(RunDesktopOpener("sh", {"-c", "exit 3"}, kOpenerWaitMs));
        EXPECT_FALSE(RunDesktopOpener("sh", {"-c", "kill -9 $$"}, kOpenerWaitMs));
        EXPECT_FALSE(RunDesktopOpener("/nonexistent/quorvanta-opener", {}, kOpenerWaitMs));
        EXPECT_TRUE(RunDesktopOpener("sh", {"-c", "exit 0"}, kOpenerWaitMs));
        EXPECT_TRUE(clock.waits.isEmpty());
    }
    {
        // An opener still running when the wait is over has opened the file,
        // and is left running.
        RunningClock clock;
        // The sleep outlasts the wait, which ends on the running clock rather than in real time;
        // an opener still running then counts as success, and at shows the wait stopped within two
        // readings of kOpenerWaitMs.
        EXPECT_TRUE(RunDesktopOpener("sh", {"-c", "sleep 3"}, kOpenerWaitMs));
        EXPECT_GE(clock.at, kOpenerWaitMs);
        EXPECT_LE(clock.at, kOpenerWaitMs + 2000);
    }
}
