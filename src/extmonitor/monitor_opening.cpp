#include "extmonitor/monitor_opening.h"

#include "extmonitor/core/mon_file.h"
#include "extmonitor/monitor_window.h"
#include "platform/gui/first_exposure.h"
#include "texts/image_cache.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

std::vector<QRect> DisplayBounds()
{
    std::vector<QRect> out;
    for (QScreen *s : QGuiApplication::screens())
        out.push_back(s->geometry());
    return out;
}

void PlaceRectOnScreen(QWidget *, QRect &rect)
{
    PlaceRectOnDisplays(rect, DisplayBounds());
}

namespace {

void ApplyBounds(QWidget &w, const QRect &r)
{
    if (auto *em = qobject_cast<TFormEM *>(&w)) {
        em->SetWindowLeft(r.x());
        em->SetWindowWidth(r.width());
        em->SetWindowTop(r.y());
        em->SetWindowHeight(r.height());
        return;
    }
    const QRect outer = w.frameGeometry();
    const QSize frame = outer.size() - w.size();
    w.move(r.x(), outer.y());
    w.resize(std::max(1, r.width() - frame.width()), w.height());
    w.move(w.frameGeometry().x(), r.y());
    w.resize(w.width(), std::max(1, r.height() - frame.height()));
}

// The window's bounds, frame included as far as it is known, moved onto a
// display (MonWindowGeometry::PlaceOnDisplays).
void PlaceOnScreen(TFormEM &form)
{
    form.Geometry().PlaceOnDisplays(DisplayBounds());
}

void PlaceAndShow(TFormEM &form)
{
    PlaceOnScreen(form);
    const QWindow *handle = form.windowHandle();
    const bool exposed = handle && handle->isExposed();
    form.show();
    // Shown again while it is on the screen, it comes to the front as a
    // first showing does.
    form.raise();
    form.activateWindow();
    // Where the window is on the screen at once, its frame is known now.
    form.Geometry().TakeFrame();
    // The window's frame is known only once it is shown: place the bounds
    // it has now, frame included, once more; and, where a window manager
    // frames the window only after this, once more when it is on the screen
    // and its frame is known.
    PlaceOnScreen(form);
    if (!exposed)
        platform::RunWhenFirstExposed(&form, [&form] {
            form.Geometry().TakeFrame();
            PlaceOnScreen(form);
        });
}

} // namespace

void ShowLoadedLayout(TFormEM &form)
{
    PlaceAndShow(form);
    form.SetMonitorEditMode(0);
    form.Geometry().HoldLayoutShape();
    form.show();
    form.RunResize();
}

void ShowLoadedLayoutForEditing(TFormEM &form)
{
    PlaceAndShow(form);
    form.SetMonitorEditMode(1);
    form.Geometry().KeepFrameInArea();
    form.show();
    form.RunResize();
}

void FitFormToScreen(QWidget *form)
{
    if (form == nullptr)
        return;
    QRect r = form->frameGeometry();
    PlaceRectOnScreen(form, r);
    ApplyBounds(*form, r);
}

void OpenExternalMonitor(TFormEM &form, ExtMonOpenContext &ctx, int mode)
{
    TMonImg &img = form.Img();
    ctx.ExtMonVisible = 0;
    form.SetLinkLabel(ctx.LabelSpojeniVisible);
    img.SetLogo(LoadBitmapResource("LOGO_MARVOLEN160x80"));
    if (mode < 0) { // a built-in layout
        const MonMode saved = img.Mode();
        img.SetMode(MonMode::Loading);
        if (LoadBuiltInMonitorSet(img, -mode) == 0) {
            img.SetMode(saved);
            return;
        }
        ctx.MonitorLayoutLoaded = 1;
        // The empty layout is edited: the window takes the size it is
        // edited at before it is placed and shown, so that the window
        // manager frames it at its place and size at once (a window sized
        // while it is being framed may have its client area put where its
        // frame belongs).
        const bool edit = mode == MonOpenEmptyLayout;
        if (edit)
            form.SetMonitorEditMode(1);
        PlaceAndShow(form);
        if (!edit)
            form.SetMonitorEditMode(0);
        form.show();
        img.Redraw();
    } else if (mode == MonOpenLastLayout) {
        if (ctx.MonitorLayoutLoaded == 0) {
            img.SetMode(MonMode::Loading);
            // A missing last layout is not an error: the window opens with
            // what the Place holds. A damaged one is reported and kept.
            ReadLastMonitorLayout(img, ctx.MonitorIniPath);
            ctx.MonitorLayoutLoaded = 1;
            if (ctx.EnableMenuMonitorStore)
                ctx.EnableMenuMonitorStore();
            // Placed while the layout still loads, so that the aspect the
            // read-only mode holds does not take a window cut to the display
            // back beyond it.
            ShowLoadedLayout(form);
        } else {
            PlaceAndShow(form);
            form.show();
        }
    } else if (mode == MonOpenLoadDialog) {
        if (!LoadMonitorSetWhileLoading(img))
            return;
        ctx.MonitorLayoutLoaded = 1;
        if (ctx.EnableMenuMonitorStore)
            ctx.EnableMenuMonitorStore();
        ShowLoadedLayout(form);
    }
}
