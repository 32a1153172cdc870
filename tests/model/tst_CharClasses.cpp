/*
 * Tests TCharClass, a character held as a flat vector of TColor cells, and TGLCDFont, which owns
 * up to 256 character slots. The character tests cover construction and Fill, how a cell's
 * coordinates map into the vector, the exception and message for coordinates off the grid, and
 * resizing that keeps the vector's entries in place. They also cover loading from a QImage and
 * painting through a QPainter, with clipping and with too little memory. The font tests cover the
 * size a fresh font reports and the bounds of its slot table.
 */
#include "CharClasses.h"
#include "DwError.h"
#include "../FullDisk.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class tst_CharClasses : public QObject {
    Q_OBJECT
private slots:
    void newCharIsAllSet();
    void cellIndexIsColumnMajor();
    void outOfBoundsAccessRaisesAndLeavesCells_data();
    void outOfBoundsAccessRaisesAndLeavesCells();
    void resizeKeepsLinearEntries();
    void negativeSizeIsEmpty();
    void loadFromBitmap();
    void drawToPaintsSquaresWithGaps();
    void drawToPaintsWhatTheCanvasShows_data();
    void drawToPaintsWhatTheCanvasShows();
    void drawToWithoutMemoryLeavesCharUndrawn_data();
    void drawToWithoutMemoryLeavesCharUndrawn();
    void freshFontHasNoSize();
    void slotsAreOwnedAndBounded();
};

void tst_CharClasses::newCharIsAllSet()
{
    TCharClass C(65, 3, 2);
    QCOMPARE(C.Code, 65);
    // A 3 x 2 character has 6 cells, all 0 at first; Fill then sets every one of them.
    QCOMPARE(C.Cells, std::vector<TColor>(6, 0));
    C.Fill(clClear);
    QCOMPARE(C.Cells, std::vector<TColor>(6, clClear));
    // A 0 x 0 character has no cells, and Fill must not add any.
    TCharClass Empty(0, 0, 0);
    Empty.Fill(5);
    QVERIFY(Empty.Cells.empty());
}

void tst_CharClasses::cellIndexIsColumnMajor()
{
    TCharClass C(0, 3, 2);
    // Cells are stored column by column, so cell (X, Y) sits at X * Height + Y. With height 2, (2,
    // 1) lands at 5 and (1, 0) lands at 2.
    C.SetCellValue(2, 1, 7);
    C.SetCellValue(1, 0, 9);
    QCOMPARE(C.Cells[5], 7);
    QCOMPARE(C.Cells[2], 9);
    QCOMPARE(C.GetCellValue(2, 1), 7);
}

void tst_CharClasses::outOfBoundsAccessRaisesAndLeavesCells_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("message");
    // The first coordinate must lie in 0 to Width - 1 and the second in 0 to Height - 1. The
    // message names the method and prints them as Row and Col.
    QTest::newRow("read x = width") << false << 3 << 0
        << "Index (Row:3,Col:0) out of bounds in call to TCharClass.GetCellValue";
    QTest::newRow("read negative") << false << -1 << 1
        << "Index (Row:-1,Col:1) out of bounds in call to TCharClass.GetCellValue";
    QTest::newRow("write y negative") << true << 0 << -1
        << "Index (Row:0,Col:-1) out of bounds in call to TCharClass.SetCellValue";
    QTest::newRow("write y = height") << true << 2 << 2
        << "Index (Row:2,Col:2) out of bounds in call to TCharClass.SetCellValue";
}

void tst_CharClasses::outOfBoundsAccessRaisesAndLeavesCells()
{
    QFETCH(bool, write);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, message);
    TCharClass C(0, 3, 2);
    // Filling with clClear first lets the last check show that a refused access touched no cell.
    C.Fill(clClear);
    try {
        if (write)
            C.SetCellValue(x, y, 0);
        else
            (void)C.GetCellValue(x, y);
        // This line is reached only when the call returned instead of throwing EDotwrightError.
        QFAIL("no exception");
    } catch (const EDotwrightError& E) {
        QCOMPARE(E.Message(), message);
    }
    QCOMPARE(C.Cells, std::vector<TColor>(6, clClear));
}

void tst_CharClasses::resizeKeepsLinearEntries()
{
    TCharClass C(0, 3, 2);
    for (int I = 0; I < 6; ++I)
        C.Cells[size_t(I)] = I + 1;
    // Widening from 3 to 4 appends Height = 2 zeros and keeps the first six entries where they
    // were. Cell (2, 1) still reads index 2 * 2 + 1 = 5.
    C.SetWidth(4);
    QCOMPARE(C.Cells, (std::vector<TColor>{1, 2, 3, 4, 5, 6, 0, 0}));
    QCOMPARE(C.GetCellValue(2, 1), 6);
    C.SetWidth(3);
    // Width 3 drops the two added entries, and height 3 then appends three zeros. Now (1, 0) reads
    // index 1 * 3 + 0 = 3, which holds 4.
    C.SetHeight(3);
    QCOMPARE(C.Cells, (std::vector<TColor>{1, 2, 3, 4, 5, 6, 0, 0, 0}));
    QCOMPARE(C.GetCellValue(1, 0), 4); // the picture shifts between columns
    const auto Before = C.Cells;
    // Setting the size it already has must leave the vector exactly as it was.
    C.SetHeight(3);
    C.SetWidth(3);
    QCOMPARE(C.Cells, Before);
}

void tst_CharClasses::negativeSizeIsEmpty()
{
    // A negative width is stored as 0, so there are no cells. A later SetWidth(2) with height 5
    // gives 2 * 5 = 10.
    TCharClass C(0, -2, 5);
    QCOMPARE(C.Width, 0);
    QVERIFY(C.Cells.empty());
    C.SetWidth(2);
    QCOMPARE(C.Cells.size(), size_t(10));
}

void tst_CharClasses::loadFromBitmap()
{
    TCharClass C(0, 4, 4);
    C.Fill(0x123456);
    // A null pointer and a null QImage are both ignored, and the cells keep their earlier fill.
    C.LoadFromBitmap(nullptr, true);
    QCOMPARE(C.Cells, std::vector<TColor>(16, 0x123456));
    const QImage Null;
    C.LoadFromBitmap(&Null, true);
    QCOMPARE(C.Cells, std::vector<TColor>(16, 0x123456));

    QImage Img(2, 3, QImage::Format_RGB32);
    Img.fill(Qt::black);
    Img.setPixel(1, 2, qRgb(255, 0, 0));
    Img.setPixel(0, 1, qRgb(0x11, 0x22, 0x33));
    // With false the character keeps its 4 x 4 size. The 2 x 3 image fills the cells it covers,
    // each pixel turned into 0x00BBGGRR, and the cells beyond it become clClear.
    C.LoadFromBitmap(&Img, false);
    QCOMPARE(C.Width, 4);
    QCOMPARE(C.GetCellValue(1, 2), 0x0000FF); // red is 0x00BBGGRR
    QCOMPARE(C.GetCellValue(0, 1), 0x332211);
    QCOMPARE(C.GetCellValue(0, 0), 0);
    QCOMPARE(C.GetCellValue(2, 0), clClear);
    QCOMPARE(C.GetCellValue(0, 3), clClear);

    // With true the character first takes the image's size.
    C.LoadFromBitmap(&Img, true);
    QCOMPARE(C.Width, 2);
    QCOMPARE(C.Height, 3);
    QCOMPARE(C.GetCellValue(1, 2), 0x0000FF);
}

void tst_CharClasses::drawToPaintsSquaresWithGaps()
{
    TCharClass C(0, 2, 3);
    C.Fill(clClear);
    C.SetCellValue(1, 2, 0x0000FF);
    QImage Img(30, 30, QImage::Format_RGB32);
    Img.fill(qRgb(0, 255, 0));
    {
        QPainter P(&Img);
        // Cell (X, Y) becomes a DotSize square at Left + X * (DotSize + 1), Top + Y * (DotSize +
        // 1), so a one-pixel gap keeps the canvas between dots. A null painter draws nothing.
        C.DrawTo(&P, 3, 3, 4);
        C.DrawTo(nullptr, 0, 0, 4);
    }
    // cell (1, 2): left 3 + 1 * 5 = 8, top 3 + 2 * 5 = 13, 4 x 4 pixels
    QCOMPARE(Img.pixel(8, 13), qRgb(255, 0, 0));
    QCOMPARE(Img.pixel(11, 16), qRgb(255, 0, 0));
    QCOMPARE(Img.pixel(12, 13), qRgb(0, 255, 0)); // the gap keeps what was there
    QCOMPARE(Img.pixel(8, 17), qRgb(0, 255, 0));
    // Clear cells are painted white, and nothing is drawn left of Left.
    QCOMPARE(Img.pixel(3, 3), qRgb(255, 255, 255));
    QCOMPARE(Img.pixel(2, 3), qRgb(0, 255, 0));
}

void tst_CharClasses::drawToPaintsWhatTheCanvasShows_data()
{
    QTest::addColumn<QRect>("Clip"); // in the canvas's coordinates, after Shift
    QTest::addColumn<QPoint>("Shift");
    QTest::newRow("inside, mid-dot") << QRect(9, 7, 13, 11) << QPoint();
    QTest::newRow("on gaps") << QRect(7, 7, 11, 6) << QPoint();
    QTest::newRow("one pixel") << QRect(12, 12, 1, 1) << QPoint();
    QTest::newRow("shifted, beyond the character") << QRect(-5, 0, 200, 9) << QPoint(-9, 4);
}

// Only the clip changes: every pixel the clip holds is the whole character's, every other untouched.
void tst_CharClasses::drawToPaintsWhatTheCanvasShows()
{
    QFETCH(QRect, Clip);
    QFETCH(QPoint, Shift);
    // The 7 x 6 cells at (3, 2) with dot 4 cover pixels 3 to 36 across and 2 to 30 down. Each cell
    // gets its own colour I * 0x050301, so a cell drawn in the wrong place would show.
    TCharClass C(0, 7, 6);
    for (int I = 0; I < 42; ++I)
        C.Cells[size_t(I)] = I * 0x050301;
    const auto Draw = [&](bool Clipped) {
        QImage Img(50, 50, QImage::Format_RGB32);
        Img.fill(qRgb(0, 255, 0));
        QPainter P(&Img);
        P.translate(Shift);
        // The unclipped run uses a clip far larger than the 50 x 50 canvas, so its image shows the
        // whole character.
        P.setClipRect(Clipped ? Clip : QRect(-100, -100, 300, 300));
        C.DrawTo(&P, 3, 2, 4);
        return Img;
    };
    const QImage Whole = Draw(false), Part = Draw(true);
    for (int X = 0; X < 50; ++X)
        for (int Y = 0; Y < 50; ++Y)
            QCOMPARE(Part.pixel(X, Y), Clip.translated(Shift).contains(X, Y) ? Whole.pixel(X, Y) : qRgb(0, 255, 0));
}

void tst_CharClasses::drawToWithoutMemoryLeavesCharUndrawn_data()
{
    QTest::addColumn<int>("Side"); // of the character, in cells
    QTest::addColumn<int>("DotSize");
    QTest::addColumn<int>("Canvas"); // its side in pixels
    QTest::addColumn<int>("Shrink"); // the canvas drawn at 1 / 2^Shrink
#ifndef DW_SANITIZE // whose allocator ends the program where malloc fails
    // A picture of 105 MB, 16 MB left.
    QTest::newRow("address space capped") << 1024 << 4 << 5200 << 0;
#endif
    // A picture over 2^29 pixels wide, which QImage refuses in every build.
    QTest::newRow("wider than an image may be") << 2 << (1 << 29) << 16 << 26;
}

// Run in a child, which must end normally with the canvas as it was.
void tst_CharClasses::drawToWithoutMemoryLeavesCharUndrawn()
{
    QFETCH(int, Side);
    QFETCH(int, DotSize);
    QFETCH(int, Canvas);
    QFETCH(int, Shrink);
    const QByteArray Got = InChild(false, -1, [&] {
        TCharClass C(0, Side, Side);
        QImage Img(Canvas, Canvas, QImage::Format_RGB32);
        Img.fill(qRgb(0, 255, 0));
        QPainter P(&Img);
        // Scaling by 1 / 2^Shrink puts a huge picture onto a small canvas. In the second row, 2
        // cells of 2^29 pixels shrunk by 2^26 cover about 16 pixels.
        P.scale(1.0 / (1 << Shrink), 1.0 / (1 << Shrink));
        if (Shrink == 0)
            CapAddressSpace(16 << 20);
        C.DrawTo(&P, 0, 0, DotSize);
        P.end();
        // Pixel (0, 0) lies in the first dot, which is 0 on a new character, so it stays green
        // only if DrawTo painted nothing.
        return QByteArray(Img.pixel(0, 0) == qRgb(0, 255, 0) ? "undrawn" : "drawn");
    });
    QCOMPARE(Got, QByteArray("undrawn"));
}

void tst_CharClasses::freshFontHasNoSize()
{
    TGLCDFont F("Untitled");
    QCOMPARE(F.FontName, QString("Untitled"));
    // A fresh font counts one character and -1 for both sides, and SizeText and SizeTag print
    // those values.
    QCOMPARE(F.CharCount(), 1);
    QCOMPARE(F.GetWidth(), -1);
    QCOMPARE(F.GetHeight(), -1);
    QCOMPARE(F.SizeText(), QString("-1 x -1"));
    QCOMPARE(F.SizeTag(), QString("-1x-1"));
    QVERIFY(!F.Proportional);
    QVERIFY(F.FileName.isEmpty());

    F.RangeFrom = 32;
    F.RangeTo = 126;
    F.SetChar(32, std::make_unique<TCharClass>(32, 8, 16));
    // CharCount follows the range, 126 - 32 + 1 = 95, not the number of filled slots, while the
    // size comes from the one character set.
    QCOMPARE(F.CharCount(), 95);
    QCOMPARE(F.SizeText(), QString("8 x 16"));
    QCOMPARE(F.SizeTag(), QString("8x16"));
}

void tst_CharClasses::slotsAreOwnedAndBounded()
{
    TGLCDFont F("F");
    F.SetChar(65, std::make_unique<TCharClass>(65, 2, 2));
    // SetChar takes ownership, and a second call for the same code replaces the slot's character.
    F.SetChar(65, std::make_unique<TCharClass>(65, 3, 3)); // replaces and frees the first
    QCOMPARE(F.GetChar(65)->Width, 3);
    // Codes outside 0 to 255 read as nullptr but throw EDotwrightError when written, even with a
    // null character.
    QCOMPARE(F.GetChar(-1), nullptr);
    QCOMPARE(F.GetChar(256), nullptr);
    QVERIFY_THROWS_EXCEPTION(EDotwrightError, F.SetChar(256, std::make_unique<TCharClass>(0, 1, 1)));
    QVERIFY_THROWS_EXCEPTION(EDotwrightError, F.SetChar(-1, nullptr));
    // FreeChars empties every one of the 256 slots.
    F.FreeChars();
    for (int Code = 0; Code < 256; ++Code)
        QCOMPARE(F.GetChar(Code), nullptr);
}

QTEST_GUILESS_MAIN(tst_CharClasses)
#include "tst_CharClasses.moc"
