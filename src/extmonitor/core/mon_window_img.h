// The external monitor's drawing surface without its window: the layout
// group (Place) and the control strip below it, the off-screen picture they
// paint into, the modes, the routing of mouse and keyboard input to the two
// groups, and the editing commands that work on the Place. The window that
// shows the picture implements MonWindowHost; the commands that need a
// dialog ask the host for it.
#pragma once

#include "extmonitor/core/mon_canvas.h"
#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_image.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_members.h"
#include "platform/tcolor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

struct CIDTickChange;
class TMonImg;

// The largest Place the window allows (unless its client area was larger
// when it was made).
constexpr int kMonMaxPlaceWidth = 1280;
constexpr int kMonMaxPlaceHeight = 1024;

// The frame an outer window size counts with while the window has none yet
// (it has not been on the screen): this many pixels across and down. Once
// the window is shown its frame is the one the window manager draws.
constexpr int kMonDefaultFrameWidth = 2;
constexpr int kMonDefaultFrameHeight = 25;

// What the drawing surface needs of its window.
class MonWindowHost {
public:
    virtual ~MonWindowHost() = default;
    // The window's outer bounds in screen coordinates.
    virtual QRect WindowBounds() const { return {}; }
    virtual void SetWindowLeft(int) {}
    virtual void SetWindowTop(int) {}
    virtual void SetWindowWidth(int) {}
    virtual void SetWindowHeight(int) {}
    // Sets the outer size: the client area is that less the frame this
    // window manager gives the window, or less the default frame
    // (kMonDefaultFrameWidth x kMonDefaultFrameHeight) while the window has
    // none yet.
    virtual void SetWindowSize(int, int) {}
    virtual QSize ClientSize() const { return {}; }
    // The largest Place the window allows.
    virtual QSize MaxPlaceSize() const { return {kMonMaxPlaceWidth, kMonMaxPlaceHeight}; }
    // Sets the client size; the window's resize step follows at once.
    virtual void SetClientSize(int, int) {}
    // The window's resize step: the image takes the client size and is laid
    // out (also run by the layout readers).
    virtual void RunResize() {}
    // The mouse cursor of the image (a cursor code of moncursor).
    virtual void SetCursorShape(int) {}
    // The picture changed: copy it to the screen.
    virtual void Present() {}
    // The device pixel ratio of the screen the window shows on (1 without
    // one): the picture is drawn at it.
    virtual double ScreenRatio() const { return 1.0; }
    // Whether Shift and Ctrl are held, as the input being handled carries
    // them.
    virtual bool ShiftKeyDown() const { return false; }
    virtual bool CtrlKeyDown() const { return false; }
    // The file dialogs: true with the chosen path, false when cancelled.
    virtual bool RunOpenDialog(const QString &, QString &) { return false; }
    virtual bool RunSaveDialog(const QString &, const QString &, QString &) { return false; }
    // The commands that show a dialog.
    virtual void AddWatch() {}
    virtual void ShowItemProperties() {}
    virtual void BuildPopupMenu() {}
};

// The commands of the popup menu.
enum class MonCommand {
    Separator,
    StoreSource,
    TogglePin,
    ToggleEditMode,
    LoadMonitorSet,
    StoreMonitorSet,
    InsertText,
    AddImage,
    AddWatch,
    Delete,
    Backwards,
    Properties,
};

struct MonPopupEntry {
    QString caption;  // translated; empty for a separator
    MonCommand command = MonCommand::Separator;
};

// The kind of picture file a name stands for, by the letters after its last
// dot.
enum class MonImageFile { None, Bitmap, Jpeg };

// What the monitor's surface is in: showing the layout, edit mode, reading a
// layout (Loading) or entering edit mode (Resizing).
enum class MonMode { ReadOnly, Edit, Loading, Resizing };

class TMonImg {
public:
    // The largest picture that is decoded for an image item: pixels per side
    // and in all.
    static constexpr int kMaxImageSide = kMonMaxImageSide;
    static constexpr qint64 kMaxImagePixels = kMonMaxImagePixels;
    // The largest picture file Add image reads: an uncompressed bitmap of the
    // largest picture at 32 bits a pixel, with room for its header.
    static constexpr qint64 kMaxPictureFileSize = kMonMaxImagePixels * 4 + 1024 * 1024;

    // The surface becomes monitor's Place until it goes.
    explicit TMonImg(MonitorMembers &monitor, MonWindowHost *host = nullptr);
    ~TMonImg();
    TMonImg(const TMonImg &) = delete;
    TMonImg &operator=(const TMonImg &) = delete;

    // What the monitor shares with the main window (not owned) and the
    // window that shows the picture (none: the image runs without one).
    MonitorMembers &Monitor() const { return monitor_; }
    MonWindowHost *Host() const { return host_; }

    // The image's size (SetSize) and colour (the window's face colour).
    int Width() const { return width_; }
    int Height() const { return height_; }
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }

    // The place of the last right-click: where Insert text, Add image and
    // Add watch put their items. Each right-click sets it; SetInsertPoint
    // puts it elsewhere without a click.
    QPoint InsertPoint() const { return {rightX_, rightY_}; }
    void SetInsertPoint(int x, int y)
    {
        rightX_ = x;
        rightY_ = y;
    }
    // Whether the left button is down, and whether the next left press is
    // the one of a double click (and so skipped).
    int LeftDown() const { return leftDown_; }
    int SkipLeftDown() const { return skipLeftDown_; }
    // The height of the control strip below the Place.
    int StripHeight() const { return stripHeight_; }
    // The width of the strip: the window's, which in edit mode differs from
    // the image's where the window shows only a part of a Place larger than
    // the screen (0: the image's width). Laid out at the next
    // LayoutAndScale.
    int StripWidth() const { return stripWidth_ > 0 ? stripWidth_ : width_; }
    void SetStripWidth(int width) { stripWidth_ = std::max(0, width); }
    // The control strip below the Place and its pin, edit button and mode
    // readout (owned by the strip); changed through TogglePin,
    // ToggleEditMode and SetEditMode.
    const CMyGroup &Strip() const { return strip_; }
    const CMyButt *Pin() const { return pin_; }
    const CMyButt *EditButton() const { return editButton_; }
    const CMyButt *StatusItem() const { return statusItem_; }
    // The layout group: the monitor's items, above the strip.
    CMyGroup &Place() { return place_; }
    const CMyGroup &Place() const { return place_; }
    MonMode Mode() const { return mode_; }
    void SetMode(MonMode mode) { mode_ = mode; }
    // The outcome of the last Load monitor set: -1 cancelled, else the
    // reader's result.
    int LoadResult() const { return loadResult_; }
    void SetLoadResult(int result) { loadResult_ = result; }
    // The last layout ("monitor.ini") could not be read whole and no layout
    // has been loaded or built since: the one in hand is not written over it.
    int LastLayoutDamaged() const { return lastLayoutDamaged_; }
    void SetLastLayoutDamaged(int damaged) { lastLayoutDamaged_ = damaged; }
    // The logo the built-in layouts show; not owned.
    const QImage *Logo() const { return logo_; }
    void SetLogo(const QImage *logo) { logo_ = logo; }
    // The cursor code the image shows now.
    int Cursor() const { return cursor_; }

    // The picture: made at the first drawing at the image's size then, and
    // kept at that size (PictureSize, in the image's pixels) unless the
    // image grows past it; drawn at the host's screen ratio (PictureRatio,
    // see TCanvas), made anew at the drawing after the ratio changed.
    const QImage &Picture() const { return picture_; }
    QSize PictureSize() const { return pictureSize_; }
    double PictureRatio() const { return picture_.isNull() ? 1.0 : picture_.devicePixelRatio(); }
    // The host's screen ratio, 1 or more.
    double ScreenRatio() const;
    // What draws into the picture; none before the first drawing.
    const MonCanvas *Canvas() const { return canvas_.get(); }

    void SetSize(int width, int height);
    void LayoutAndScale();
    void Redraw();
    // The timer's drawing step: each group only when it is marked dirty.
    void DrawDirty();
    void UpdateCursorAndReadout();
    // The position readout of the focused item at the bottom right (edit
    // mode).
    void DrawReadout();
    static QString ReadoutText(const CMyComponent &item);
    void UpdateShiftCtrl();

    // Entering (on != 0) and leaving edit mode.
    void SetEditMode(int on);

    // The image's mouse events (button 1 left, 2 right).
    void ImageMouseMove(int x, int y);
    void ImageMouseDown(int button, int x, int y);
    void ImageMouseUp(int button, int x, int y);
    void ImageDblClick();

    void RouteMouseMove();
    void RouteLeftDown();
    void RouteLeftUp();
    void RouteRightDown();
    void RouteDblClick();
    void RouteMouseWheel(int delta);
    void RouteKeyDown(int key);

    // The popup's entries for the present state, in menu order.
    std::vector<MonPopupEntry> PopupEntries() const;

    void TogglePin();
    void ToggleEditMode();
    void SendItemsBackwards();
    void DeleteSelectedItems();
    // A new text item at the last right-click, kept inside the Place.
    CMyText *InsertTextItem(const QString &text);
    static MonImageFile ImageFileType(const QString &name);
    // Reads a picture file of that name (BMP or JPEG by its name, bounded in
    // size); a null image when it cannot be read, with the reason in *reason
    // when given ("the file is empty", "it is a pipe (FIFO), not a regular
    // file", ...).
    static QImage LoadImageFile(const QString &name, QString *reason = nullptr);
    // The message for a picture file that LoadImageFile refused, with its
    // reason and the kinds of file that are read, in the current language.
    static QString PictureRefusedText(const QString &name, const QString &reason);
    // Whether the layout can take that picture: a monitor set holds the
    // pictures of a layout only up to kMaxImagePixels in all.
    bool PictureFits(const QImage &picture) const;
    // The message for a picture the layout has no room for, in the current
    // language.
    static QString PicturesFullText(const QString &name);
    // A new image item of that picture at the last right-click, kept inside
    // and cut to the Place, focused. Only in edit mode and for a picture that
    // fits (PictureFits); null otherwise.
    CMyImage *AddImageItem(const QImage &picture);
    // "Add watch" before the picker shows: the items kinds the Place holds
    // for a live value's id (2 label, 4 value, 8 indicator).
    int KindsOfId(int id) const;
    // "Add watch" after the picker closed: the items of the changed rows
    // (only when ok), then the new block fitted into the Place and the
    // last selected item focused.
    void ApplyWatchChanges(bool ok, const std::vector<CIDTickChange> &changes);
    // A text item fitted again after its text changed and kept inside the
    // Place.
    void KeepInsidePlace(CMyComponent &item) const;

private:
    MonitorMembers &monitor_;
    MonWindowHost *host_;
    CMyButt *pin_ = nullptr;
    CMyButt *editButton_ = nullptr;
    CMyButt *statusItem_ = nullptr;
    CMyGroup strip_;
    CMyGroup place_;
    int stripHeight_ = 16;
    int stripWidth_ = 0;
    int rightX_ = 0, rightY_ = 0;
    const QImage *logo_ = nullptr;
    MonMode mode_ = MonMode::ReadOnly;
    int loadResult_ = 0;
    int lastLayoutDamaged_ = 0;
    int width_ = 0;
    int height_ = 0;
    TColor color_ = tc::clBtnFace;
    QImage picture_;
    QSize pictureSize_;
    // The size the picture was made at.
    QSize firstPicture_;
    int mouseX_ = 0, mouseY_ = 0;
    int mouseInside_ = 0;
    int leftDown_ = 0;
    int skipLeftDown_ = 0;
    int shiftDown_ = 0, ctrlDown_ = 0;
    int cursor_ = moncursor::Default;
    std::unique_ptr<MonCanvas> canvas_;

    void EnsureCanvas();
    // The factor a read-only Place draws its items at.
    float ReadOnlyScale() const;
    // Runs draw with the picture clipped to the Place.
    void DrawPlace(const std::function<void()> &draw);
    bool OverGroup(const CMyGroup &g) const;
    void PrepareGroup(CMyGroup &g) const;
    bool PressTarget(const CMyGroup &g) const;
};

// The caption that follows the link state: sets caption and returns true
// when the state (0 link lost, 1 connected) or the language changed.
bool MonCaptionStep(int &captionState, int &captionLanguage, bool linkLost, int language,
                    QString &caption);
