/*
 * An editor surface for one character's cells and an LCD-dot preview of it. TPixelGrid owns a
 * TPixelBuffer and paints each cell as a square of FCellWidth pixels. It maps mouse positions to
 * cells and reports them through its optional On* handlers. Each content change runs on the buffer
 * and then goes through Changed(), which resizes the widget to the cell counts, repaints it and
 * copies the cells into the attached TSingleCharViewer's Char. The viewer draws that character as
 * dots spaced one pixel apart inside a border and padding, painting only the rectangle asked of
 * it. Cell (X, Y) sits at index X * height + Y in both stores.
 */
#include "PixelGrid.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// Only modifier and button bits are set here; ssDouble is added by the press handler, which alone
// knows the event is a double click.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState S = 0;
    if (Modifiers & Qt::ShiftModifier)
        S |= TShiftFlag::ssShift;
    if (Modifiers & Qt::AltModifier)
        S |= TShiftFlag::ssAlt;
    if (Modifiers & Qt::ControlModifier)
        S |= TShiftFlag::ssCtrl;
    if (Buttons & Qt::LeftButton)
        S |= TShiftFlag::ssLeft;
    if (Buttons & Qt::RightButton)
        S |= TShiftFlag::ssRight;
    if (Buttons & Qt::MiddleButton)
        S |= TShiftFlag::ssMiddle;
    return S;
}

TPixelGrid::TPixelGrid(QWidget* AOwner) : QWidget(AOwner)
{
    // paintEvent fills its whole area before drawing, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A drawing surface, not a control: the keyboard stays where it was, so
    // the keys of the list and the window keep working after a stroke.
    setFocusPolicy(Qt::NoFocus);
    // The cell move event fires with or without a pressed button.
    setMouseTracking(true);
    // Sizes the widget from the buffer's counts before it is first laid out.
    FollowCounts();
}

TPixelGrid::~TPixelGrid() = default;

void TPixelGrid::FollowCounts()
{
    // The widget is exactly the cells, with no margin, so XToCol and YToRow need no offset; 8 x 16
    // cells of 20 pixels give 160 x 320.
    setFixedSize(HorizCellCount() * FCellWidth, VertCellCount() * FCellWidth);
}

void TPixelGrid::Changed()
{
    // The size comes first so the repaint covers the new area; the preview is refreshed last, from
    // the finished buffer.
    FollowCounts();
    update();
    UpdateCharViewer(FCharViewer);
}

void TPixelGrid::SetHorizCellCount(int Value)
{
    const int Old = HorizCellCount();
    // The count is compared after the buffer's setter, since the buffer decides what it keeps; an
    // unchanged count makes no repaint or preview refresh.
    FBuffer.SetHorizCellCount(Value);
    if (HorizCellCount() != Old)
        Changed();
}

void TPixelGrid::SetVertCellCount(int Value)
{
    const int Old = VertCellCount();
    FBuffer.SetVertCellCount(Value);
    if (VertCellCount() != Old)
        Changed();
}

void TPixelGrid::SetCellWidth(int Value)
{
    // A width of 0 or below becomes 1.
    Value = std::max(1, Value);
    if (Value == FCellWidth)
        return;
    FCellWidth = Value;
    // Only the picture's scale changes, not the cells, so the preview is left as it is.
    FollowCounts();
    update();
}

void TPixelGrid::SetGridDrawStyle(Qt::PenStyle Value)
{
    if (Value == FGridDrawStyle)
        return;
    FGridDrawStyle = Value;
    // Style and colour of the grid lines matter only while they are drawn.
    if (FGridVisible)
        update();
}

void TPixelGrid::SetGridColor(TColor Value)
{
    if (Value == FGridColor)
        return;
    FGridColor = Value;
    if (FGridVisible)
        update();
}

void TPixelGrid::SetBackgroundColor(TColor Value)
{
    if (Value == BackgroundColor())
        return;
    // The background is kept by the buffer; paintEvent uses it both as the fill and as the colour
    // of cells it skips.
    FBuffer.SetBackgroundColor(Value);
    update();
}

void TPixelGrid::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    if (FBorderVisible)
        update();
}

void TPixelGrid::SetGridVisible(bool Value)
{
    if (Value == FGridVisible)
        return;
    FGridVisible = Value;
    update();
}

void TPixelGrid::SetBorderVisible(bool Value)
{
    if (Value == FBorderVisible)
        return;
    FBorderVisible = Value;
    update();
}

void TPixelGrid::SetCharViewer(TSingleCharViewer* Value)
{
    // A null value detaches the preview; FCharViewer is a QPointer, so it reads as null once the
    // viewer is destroyed.
    FCharViewer = Value;
    UpdateCharViewer(FCharViewer);
}

// Integer division by FCellWidth, at least 1; with 20-pixel cells X = 45 gives column 2. Division
// truncates toward zero, so X from -19 to -1 also gives 0.
int TPixelGrid::XToCol(int X, int /*Y*/) const { return X / FCellWidth; }

int TPixelGrid::YToRow(int /*X*/, int Y) const { return Y / FCellWidth; }

void TPixelGrid::SetCellValue(int X, int Y, TColor Value)
{
    FBuffer.SetCellValue(X, Y, Value);
    // Repaints only the one cell's square: cell (3, 2) at 20 pixels covers x 60–79, y 40–59. The
    // size is unchanged, so no FollowCounts.
    update(X * FCellWidth, Y * FCellWidth, FCellWidth, FCellWidth);
    UpdateCharViewer(FCharViewer);
}

void TPixelGrid::SetDimensions(int AHorizCount, int AVertCount)
{
    FBuffer.SetDimensions(AHorizCount, AVertCount);
    Changed();
}

void TPixelGrid::ClearCells()
{
    FBuffer.ClearCells();
    Changed();
}

void TPixelGrid::LoadFromChar(const TCharClass& C)
{
    BufferFromBuffer(C.Cells, C.Width, C.Height);
}

void TPixelGrid::BufferFromBuffer(const std::vector<TColor>& Buffer, int AHorizCount, int AVertCount)
{
    // An empty vector leaves the cells, counts and size as they are.
    if (Buffer.empty())
        return;
    FBuffer.BufferFromBuffer(Buffer, AHorizCount, AVertCount);
    Changed();
}

void TPixelGrid::UpdateCharViewer(TSingleCharViewer* Viewer)
{
    if (!Viewer)
        return;
    // Copies the buffer into the character the viewer owns, then lets the viewer resize and
    // repaint for it.
    FBuffer.SaveToChar(Viewer->Char.get());
    Viewer->CharChanged();
}

// Every editing operation runs on the buffer, then the control and the preview
// show the result once.
template <typename Op> void TPixelGrid::Apply(Op&& Operation)
{
    Operation(FBuffer);
    Changed();
}

void TPixelGrid::ScrollHoriz(int Count, bool Roll) { Apply([&](TPixelBuffer& B) { B.ScrollHoriz(Count, Roll); }); }
void TPixelGrid::ScrollVert(int Count, bool Roll) { Apply([&](TPixelBuffer& B) { B.ScrollVert(Count, Roll); }); }
void TPixelGrid::HorizMirror() { Apply([](TPixelBuffer& B) { B.HorizMirror(); }); }
void TPixelGrid::VertMirror() { Apply([](TPixelBuffer& B) { B.VertMirror(); }); }
void TPixelGrid::Invert() { Apply([](TPixelBuffer& B) { B.Invert(); }); }
void TPixelGrid::Outline() { Apply([](TPixelBuffer& B) { B.Outline(); }); }
void TPixelGrid::InsertColsLeft(int Count) { Apply([&](TPixelBuffer& B) { B.InsertColsLeft(Count); }); }
void TPixelGrid::InsertColsRight(int Count) { Apply([&](TPixelBuffer& B) { B.InsertColsRight(Count); }); }
void TPixelGrid::InsertRowsTop(int Count) { Apply([&](TPixelBuffer& B) { B.InsertRowsTop(Count); }); }
void TPixelGrid::InsertRowsBottom(int Count) { Apply([&](TPixelBuffer& B) { B.InsertRowsBottom(Count); }); }
void TPixelGrid::SnapLeft() { Apply([](TPixelBuffer& B) { B.SnapLeft(); }); }
void TPixelGrid::SnapRight() { Apply([](TPixelBuffer& B) { B.SnapRight(); }); }
void TPixelGrid::SnapTop() { Apply([](TPixelBuffer& B) { B.SnapTop(); }); }
void TPixelGrid::SnapBottom() { Apply([](TPixelBuffer& B) { B.SnapBottom(); }); }
void TPixelGrid::Clear() { Apply([](TPixelBuffer& B) { B.Clear(); }); }

QString TPixelGrid::Delete(QString (TPixelBuffer::*Operation)(int), int Count)
{
    // The member pointer picks which of the buffer's four deletes runs; the buffer returns an
    // empty string when it made the change.
    QString Refusal = (FBuffer.*Operation)(Count);
    if (Refusal.isEmpty())
        Changed();
    return Refusal;
}

QString TPixelGrid::DeleteFirstCols(int Count) { return Delete(&TPixelBuffer::DeleteFirstCols, Count); }
QString TPixelGrid::DeleteLastCols(int Count) { return Delete(&TPixelBuffer::DeleteLastCols, Count); }
QString TPixelGrid::DeleteFirstRows(int Count) { return Delete(&TPixelBuffer::DeleteFirstRows, Count); }
QString TPixelGrid::DeleteLastRows(int Count) { return Delete(&TPixelBuffer::DeleteLastRows, Count); }

void TPixelGrid::DoCellMouseDown(Qt::MouseButton Button, TShiftState Shift, int aCol, int aRow)
{
    // Each handler is optional; an empty one drops the event.
    if (OnCellMouseDown)
        OnCellMouseDown(this, Button, Shift, aCol, aRow);
}

void TPixelGrid::DoCellMouseUp(Qt::MouseButton Button, TShiftState Shift, int aCol, int aRow)
{
    if (OnCellMouseUp)
        OnCellMouseUp(this, Button, Shift, aCol, aRow);
}

void TPixelGrid::DoCellMouseMove(TShiftState Shift, int aCol, int aRow)
{
    if (OnCellMouseMove)
        OnCellMouseMove(this, Shift, aCol, aRow);
}

void TPixelGrid::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    // The whole picture is drawn on every call; Qt clips it to the area that was invalidated.
    const int W = HorizCellCount(), H = VertCellCount(), CW = FCellWidth;
    const int PW = width(), PH = height();
    P.fillRect(0, 0, PW, PH, ModelToQColor(BackgroundColor()));
    // Cells of the background colour are already painted by the fill above.
    const std::vector<TColor>& Cells = FBuffer.Cells();
    const TColor Paper = BackgroundColor();
    for (int X = 0; X < W; ++X)
        for (int Y = 0; Y < H; ++Y) {
            // Column-major index: with H = 16, cell (2, 5) is at 2 * 16 + 5 = 37.
            const TColor C = Cells[size_t(X) * size_t(H) + size_t(Y)];
            if (C != Paper)
                P.fillRect(X * CW, Y * CW, CW, CW, ModelToQColor(C));
        }
    if (FGridVisible && FGridDrawStyle != Qt::NoPen) {
        const QColor G = ModelToQColor(FGridColor);
        // Lines are drawn from I = 1, so only inner lines appear; with 3 columns of 20 pixels they
        // fall at x 20 and 40, and the outer edge is left to the border.
        if (FGridDrawStyle == Qt::SolidLine) {
            // The same pixels as one-pixel lines, at a fraction of the cost.
            for (int I = 1; I < W; ++I)
                P.fillRect(CW * I, 0, 1, PH, G);
            for (int J = 1; J < H; ++J)
                P.fillRect(0, CW * J, PW, 1, G);
        } else {
            // A pen width of 0 is Qt's cosmetic one-pixel pen, whatever the scale.
            P.setPen(QPen(G, 0, FGridDrawStyle));
            for (int I = 1; I < W; ++I)
                P.drawLine(CW * I, 0, CW * I, PH - 1);
            for (int J = 1; J < H; ++J)
                P.drawLine(0, CW * J, PW - 1, CW * J);
        }
    }
    // Drawn last, so the border covers the outermost pixels of cells and grid.
    if (FBorderVisible) {
        const QColor B = ModelToQColor(FBorderColor);
        P.fillRect(0, 0, PW, 1, B);
        P.fillRect(0, PH - 1, PW, 1, B);
        P.fillRect(0, 0, 1, PH, B);
        P.fillRect(PW - 1, 0, 1, PH, B);
    }
}

void TPixelGrid::mousePressEvent(QMouseEvent* Event)
{
    const QPoint Pos = Event->position().toPoint();
    const int Col = XToCol(Pos.x(), Pos.y()), Row = YToRow(Pos.x(), Pos.y());
    TShiftState Shift = ShiftStateOf(Event->modifiers(), Event->buttons());
    // Qt's default double-click handler forwards the second press here, so this press carries
    // ssDouble.
    if (Event->type() == QEvent::MouseButtonDblClick)
        Shift |= TShiftFlag::ssDouble;
    DoCellMouseDown(Event->button(), Shift, Col, Row);
    // Remembers the pressed cell, so the release can tell a click from a drag to another cell.
    DownRow = Row;
    DownCol = Col;
    QWidget::mousePressEvent(Event);
}

void TPixelGrid::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint Pos = Event->position().toPoint();
    const int Col = XToCol(Pos.x(), Pos.y()), Row = YToRow(Pos.x(), Pos.y());
    DoCellMouseUp(Event->button(), ShiftStateOf(Event->modifiers(), Event->buttons()), Col, Row);
    // A click is reported only when press and release fall on the same cell. A DownCol of -1 means
    // no press is pending, so no click is reported.
    if (Row == DownRow && Col == DownCol) {
        if (DownCol != -1 && OnCellClick)
            OnCellClick(this, Col, Row);
        DownCol = -1;
        DownRow = -1;
    }
    QWidget::mouseReleaseEvent(Event);
}

void TPixelGrid::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint Pos = Event->position().toPoint();
    // Mouse tracking is on, so this reports every move, with or without a pressed button.
    DoCellMouseMove(ShiftStateOf(Event->modifiers(), Event->buttons()), XToCol(Pos.x(), Pos.y()),
                    YToRow(Pos.x(), Pos.y()));
    QWidget::mouseMoveEvent(Event);
}

// ---------------------------------------------------------------------------

TSingleCharViewer::TSingleCharViewer(QWidget* AOwner)
    : QWidget(AOwner), Char(std::make_unique<TCharClass>(0, 1, 1))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Sizes the viewer for its initial 1 x 1 character.
    UpdateSize();
}

TSingleCharViewer::~TSingleCharViewer() = default;

template <typename T> void TSingleCharViewer::Store(T& Field, T Value)
{
    // An equal value makes no repaint request. Any other value may change the size, hence
    // UpdateSize before update.
    if (Field == Value)
        return;
    Field = Value;
    ++RepaintRequests;
    UpdateSize();
    update();
}

void TSingleCharViewer::SetBorderWidth(int Value) { Store(FBorderWidth, Value); }
void TSingleCharViewer::SetPadding(int Value) { Store(FPadding, Value); }
void TSingleCharViewer::SetDotSize(int Value) { Store(FDotSize, Value); }
void TSingleCharViewer::SetBorderColor(TColor Value) { Store(FBorderColor, Value); }
void TSingleCharViewer::SetActiveDotColor(TColor Value) { Store(FActiveDotColor, Value); }
void TSingleCharViewer::SetInactiveDotColor(TColor Value) { Store(FInactiveDotColor, Value); }
void TSingleCharViewer::SetBackGroundColor(TColor Value) { Store(FBackGroundColor, Value); }

QSize TSingleCharViewer::WantedSize() const
{
    if (!Char)
        return QSize(10, 10);
    // Each dot takes DotSize pixels plus a one-pixel gap; the -1 drops the gap after the last dot.
    // For 5 x 7 dots of 2 with border 1 and padding 0: Frame = 1, size 5 * 3 + 1 = 16 by 7 * 3 + 1
    // = 22.
    const int Frame = 2 * FBorderWidth + 2 * FPadding - 1;
    // With zero border and padding Frame is -1, so a character 0 wide would give -1; the floor
    // keeps it at 0.
    return QSize(std::max(0, Char->Width * (FDotSize + 1) + Frame),
                 std::max(0, Char->Height * (FDotSize + 1) + Frame));
}

void TSingleCharViewer::UpdateSize() { setFixedSize(WantedSize()); }

void TSingleCharViewer::CharChanged()
{
    ++RepaintRequests;
    UpdateSize();
    update();
}

QImage TSingleCharViewer::PaintChar(const QRect& Area) const
{
    const QSize S = WantedSize();
    // expandedTo keeps an empty preview from asking for a zero-sized image.
    const QRect R = Area.isNull() ? QRect(QPoint(), S.expandedTo(QSize(1, 1))) : Area;
    QImage Img(R.size(), QImage::Format_RGB32);
    if (Img.isNull())
        return Img;
    QPainter P(&Img);
    // Drawing then uses widget coordinates while the image starts at R's top left.
    P.translate(-R.topLeft());
    P.fillRect(R, ModelToQColor(FBackGroundColor));
    if (!Char)
        return Img;
    const QColor Active = ModelToQColor(FActiveDotColor), Inactive = ModelToQColor(FInactiveDotColor);
    const int Pitch = FDotSize + 1, Offset = FBorderWidth + FPadding;
    // Only the dots inside R: the preview of a large character is far larger
    // than the part of it on screen.
    const auto Dots = [&](int From, int To, int Count) {
        // Turns a pixel span into a half-open span of dot indexes, clamped to the character. With
        // Offset 1 and Pitch 3, pixels 10–20 give dots 3 to 7 (exclusive), that is dots 3–6, which
        // lie on pixels 10–20.
        return std::pair(std::clamp((From - Offset) / Pitch, 0, Count), std::clamp((To - Offset) / Pitch + 1, 0, Count));
    };
    const auto [X0, X1] = Dots(R.left(), R.right(), Char->Width);
    const auto [Y0, Y1] = Dots(R.top(), R.bottom(), Char->Height);
    for (int X = X0; X < X1; ++X)
        for (int Y = Y0; Y < Y1; ++Y) {
            // Any colour other than clClear counts as a lit dot.
            const TColor C = Char->Cells[size_t(X) * size_t(Char->Height) + size_t(Y)];
            P.fillRect(Offset + X * Pitch, Offset + Y * Pitch, FDotSize, FDotSize,
                       C != clClear ? Active : Inactive);
        }
    const QColor B = ModelToQColor(FBorderColor);
    const int W = S.width(), H = S.height();
    for (int I = 0; I < FBorderWidth; ++I) {
        P.fillRect(I, I, W - 2 * I, 1, B);
        P.fillRect(I, H - 1 - I, W - 2 * I, 1, B);
        P.fillRect(I, I, 1, H - 2 * I, B);
        P.fillRect(W - 1 - I, I, 1, H - 2 * I, B);
    }
    return Img;
}

void TSingleCharViewer::paintEvent(QPaintEvent* Event)
{
    const QRect Area = Event->rect();
    QPainter P(this);
    // Only the exposed rectangle is built and drawn, so a large preview costs what is on screen.
    P.drawImage(Area.topLeft(), PaintChar(Area));
}
