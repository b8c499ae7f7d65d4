/*
 * Shows a panel scene enlarged by a whole factor, with a strip of status text below, and turns
 * mouse and keys into gauge events. procedure passes each message on to handle_message; refresh
 * composes the scene and repaints what has changed. Mouse positions go through placed_spot_at,
 * which leads from window pixels to a gauge's own. A press is kept in the pressed_ fields until it
 * is recorded: at once on a plain area, in end_hold on a repeating one. The strip shows hover
 * text, message and values, and its height is part of the window's size.
 */
#include "view_window.h"

#include "png_writer.h"
#include "text_format.h"
#include "report_picture.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "tool_output.h"
#include "shown_paths.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// The hold's timer; SetTimer, KillTimer and WM_TIMER must agree on this number.
constexpr UINT_PTR repeat_timer = 2;
const char resting_hint[] = "point at the panel; click its buttons and marks; F2 saves a picture; Esc ends";
const wchar_t window_class[] = L"gaugebench.view";

bool register_class(WNDPROC procedure) {
    // A static local, so the class is registered at the first call and later windows get that same
    // result, a failure included.
    static const bool registered = [procedure] {
        WNDCLASSW info = {};
        info.lpfnWndProc = procedure;
        info.hInstance = GetModuleHandleW(nullptr);
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        info.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        info.lpszClassName = window_class;
        return RegisterClassW(&info) != 0;
    }();
    return registered;
}

} // namespace

// The window passes -1 where there is no gauge, which takes the arrow like any other number not
// listed.
LPCSTR cursor_for_kind(int kind) {
    switch (kind) {
    case 1: return IDC_UPARROW;
    case 2: return IDC_SIZENS;
    case 3: return IDC_SIZEWE;
    case 4: return IDC_CROSS;
    case 5: return IDC_HAND;
    default: return IDC_ARROW;
    }
}

// The scene is borrowed: it must outlive the window or be replaced through show_scene.
ViewWindow::ViewWindow(PanelScene &scene, int scale, std::string file_stem)
    : scene_(&scene), scale_(scale), file_stem_(std::move(file_stem)) {}

ViewWindow::~ViewWindow() {
    // The window goes first, as destroying it still sends messages to this object; the font that
    // paint uses goes after it.
    if (window_)
        DestroyWindow(window_);
    if (status_font_)
        DeleteObject(status_font_);
}

bool ViewWindow::create(int x, int y, std::string &why) {
    if (!register_class(procedure)) {
        why = "cannot register the window class";
        return false;
    }
    // A negative height asks for characters 12 pixels high, not for a line of 12.
    status_font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                               DEFAULT_PITCH, L"Courier New");
    // 60 pixels to begin with; fit_status adds to it when the text needs more.
    status_height_ = 4 * 14 + 4;  // hover, message and two lines of values, at least
    // Composed and enlarged before there is a window, because the window's size comes from the
    // picture.
    scene_->compose();
    show_picture();
    values_text_ = scene_values();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    RECT frame = {0, 0, shown_width_, shown_height_ + status_height_};
    // Turns the inner size into the outer one. Left and top come back negative, hence the
    // differences in the call below.
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowExW(0, window_class, widen(scene_->title()).c_str(), style, x, y,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) {
        // Read at once, before another call can replace it.
        const DWORD error = GetLastError();
        why = "no window can be opened";
        if (error)
            why += " (Windows error " + std::to_string(error) + ")";
        why += "; on Linux, DISPLAY must name a running X server";
        return false;
    }
    // Only now, as fit_status measures with the window's own device context.
    hover_text_ = resting_hint;
    fit_status();
    UpdateWindow(window_);
    return true;
}

// The window's own procedure from its first message on: CreateWindowExW hands
// the ViewWindow over in lpCreateParams with WM_NCCREATE, the first message
// that carries it; the few before it (WM_GETMINMAXINFO) take the defaults.
LRESULT CALLBACK ViewWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto *created = reinterpret_cast<ViewWindow *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
        // CreateWindowExW has not returned yet, but the messages it sends from here on are handled
        // with window_.
        created->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto *self = reinterpret_cast<ViewWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle_message(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT ViewWindow::handle_message(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_TIMER:
        if (w == repeat_timer)
            repeat();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE:
        // Windows reports one leave per request, so it is asked for again at the first move after
        // each WM_MOUSELEAVE.
        if (!tracking_leave_) {
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window_, 0};
            tracking_leave_ = TrackMouseEvent(&track);
        }
        // The position is signed: with the mouse captured it may lie left of the window, where -1
        // would read as 65535 without the cast to short.
        hover(short(LOWORD(l)), short(HIWORD(l)));
        return 0;
    case WM_MOUSELEAVE:
        // What was under the pointer is no longer.
        tracking_leave_ = false;
        if (hover_text_ != resting_hint)
            set_status(resting_hint, message_text_);
        return 0;
    case WM_LBUTTONDOWN:
        press(short(LOWORD(l)), short(HIWORD(l)));
        return 0;
    case WM_LBUTTONUP:
        // Before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls end_hold again; that
        // second call finds no press left to record.
        end_hold();
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture went elsewhere (another window, a menu): the button's
        // release may never reach this window.
        end_hold();
        return 0;
    case WM_SETCURSOR:
        // Over the frame the default procedure chooses the cursor.
        if (LOWORD(l) == HTCLIENT) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(window_, &at);
            SceneGauge *gauge = nullptr;
            GaugeSpot spot;
            const int kind = spot_at(at.x, at.y, gauge, spot) ? spot.cursor : -1;
            SetCursor(LoadCursorA(nullptr, cursor_for_kind(kind)));
            // TRUE ends the handling here; the default procedure would put the class's arrow back.
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
        if (w == VK_ESCAPE) {
            // Posted, so that Esc ends the view by the same way as the close button.
            PostMessageW(window_, WM_CLOSE, 0, 0);
            return 0;
        }
        if (w == VK_F2) {
            save_picture();
            return 0;
        }
        if (w == VK_F3) {
            save_recorded_picture();
            return 0;
        }
        break;
    case WM_CLOSE:
        KillTimer(window_, repeat_timer);
        // Ends the message loop but leaves the window standing; the destructor destroys it.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window_, message, w, l);
}

// Only a picture that changed is enlarged and painted again. A gauge whose
// build is in fault has its report on the message line too, and so has the
// news of a simulation table read again, or found unusable: what the line
// said before belongs to the table as it was.
void ViewWindow::refresh() {
    if (scene_->compose())
        show_picture();
    std::string news;
    for (const PlacedGauge &placed : scene_->gauges()) {
        // The serial last shown for this gauge. Remembering it keeps old news from replacing a
        // later message at the next refresh.
        unsigned &seen = table_news_seen_[placed.gauge];
        if (placed.gauge->table_news_serial() == seen)
            continue;
        seen = placed.gauge->table_news_serial();
        // Gauges that share one table have the same news: said once.
        const std::string said = placed.gauge->table_news();
        // The line breaks on both sides compare whole lines: a text that is merely the start of a
        // longer one already said still gets its own line.
        if (("\n" + news + "\n").find("\n" + said + "\n") == std::string::npos)
            news += (news.empty() ? "" : "\n") + said;
    }
    if (!news.empty())
        set_status(hover_text_, news);
    std::string reports;
    for (const PlacedGauge &placed : scene_->gauges())
        if (!placed.gauge->report().empty())
            reports += (reports.empty() ? "" : "\n") + placed.gauge->report();
    // Acts on a change only, so a message noted during a fault stays while the report is the same.
    // When the fault ends, that message is kept too, for it no longer equals the old report.
    if (reports != reports_text_) {
        // A sound build takes the last one's report off the message line.
        if (!reports.empty() || message_text_ == reports_text_)
            message_text_ = reports;
        reports_text_ = reports;
        set_status(hover_text_, message_text_);
        // What lies under the mouse came with the build before.
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(window_, &at);
        // With the pointer outside the window the resting hint stays.
        if (tracking_leave_)
            hover(at.x, at.y);
    }
    const std::string values = scene_values();
    // The values are compared as text, so an unchanged list costs no repaint of the strip.
    if (values != values_text_) {
        values_text_ = values;
        set_status(hover_text_, message_text_);
    }
}

// Every gauge's build and variables; on a panel each gauge's list starts
// with its file, and each gauge's own line may wrap.
std::string ViewWindow::scene_values() const {
    std::string text;
    std::vector<const SceneGauge *> listed;
    for (const PlacedGauge &placed : scene_->gauges()) {
        // A gauge placed twice on the panel is listed once, under its first placement.
        if (std::find(listed.begin(), listed.end(), placed.gauge) != listed.end())
            continue;
        listed.push_back(placed.gauge);
        if (!text.empty())
            text += "\n";
        // With a single gauge its file name would tell nothing new and is left out.
        if (scene_->gauges().size() > 1) {
            const std::string &path = placed.gauge->path();
            const size_t slash = path.find_last_of("/\\");
            // A gauge of a module of several, as its panel line names it.
            text += (placed.name.find('!') != std::string::npos ? placed.name
                     : slash == std::string::npos             ? path
                                                              : path.substr(slash + 1)) +
                    ": ";
        }
        const std::string build = placed.gauge->build_text();
        text += build.empty() ? "" : build + "   ";
        text += placed.gauge->values_text();
    }
    return text;
}

void ViewWindow::show_picture() {
    const Picture &picture = scene_->picture();
    shown_width_ = picture.width * scale_;
    shown_height_ = picture.height * scale_;
    // The canvas is made anew when the size differs: a picture of 200 by 100 at scale 3 needs one
    // of 600 by 300, and the next picture of that size uses it again.
    if (!shown_ || shown_->width() != shown_width_ || shown_->height() != shown_height_)
        shown_ = std::make_unique<Canvas>(shown_width_, shown_height_);
    if (uint32_t *bits = shown_->bits())
        enlarge_into(picture, scale_, bits);
    // create calls this before the window exists; the picture is then just prepared. FALSE skips
    // erasing, since paint covers the panel anyway.
    if (window_) {
        RECT panel = {0, 0, shown_width_, shown_height_};
        InvalidateRect(window_, &panel, FALSE);
    }
}

void ViewWindow::paint() {
    PAINTSTRUCT paint;
    // Marks the window as painted; without this pair Windows would send WM_PAINT again and again.
    HDC dc = BeginPaint(window_, &paint);
    if (shown_->ok())
        BitBlt(dc, 0, 0, shown_width_, shown_height_, shown_->dc(), 0, 0, SRCCOPY);
    // A gauge in fault: its report where its picture was.
    for (const PlacedGauge &placed : scene_->gauges()) {
        const std::string report = placed.gauge->report();
        if (report.empty())
            continue;
        // Placements are in scene pixels, the device context in window pixels.
        const RECT box = {placed.box.left * scale_, placed.box.top * scale_,
                          placed.box.right * scale_, placed.box.bottom * scale_};
        write_report(dc, box, status_font_, report);
    }
    RECT status = {0, shown_height_, shown_width_, shown_height_ + status_height_};
    FillRect(dc, &status, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    HGDIOBJ old_font = SelectObject(dc, status_font_);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT text = {status.left + 3, status.top + 2, status.right - 3, status.bottom};
    const std::wstring lines = widen(hover_text_ + "\n" + message_text_ + "\n" + values_text_);
    // DT_NOPREFIX keeps an "&" in a path as it stands. The flags and the width, 3 pixels off each
    // side, must match what fit_status measures with, or the lines would wrap differently and not
    // fit the strip.
    DrawTextW(dc, lines.c_str(), int(lines.size()), &text, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, old_font);
    EndPaint(window_, &paint);
}

// The form for callers that need the gauge and its spot but not the pixel within it.
bool ViewWindow::spot_at(int x, int y, SceneGauge *&gauge, GaugeSpot &spot) const {
    int gauge_x = 0, gauge_y = 0;
    const PlacedGauge *placed = placed_spot_at(x, y, spot, gauge_x, gauge_y);
    gauge = placed ? placed->gauge : nullptr;
    return placed != nullptr;
}

const PlacedGauge *ViewWindow::placed_spot_at(int x, int y, GaugeSpot &spot, int &gauge_x,
                                              int &gauge_y) const {
    // Tested before the division, which would turn -1 / 2 into 0 and find a gauge at the panel's
    // edge. The lower limit also keeps out the status strip.
    if (x < 0 || y < 0 || x >= shown_width_ || y >= shown_height_)
        return nullptr;
    // At scale 3 the window pixels 30 to 32 all mean scene pixel 10.
    const PlacedGauge *placed = scene_->placed_at(x / scale_, y / scale_, gauge_x, gauge_y);
    if (placed)
        spot = placed->gauge->spot(gauge_x, gauge_y);
    return placed;
}

void ViewWindow::hover(int x, int y) {
    SceneGauge *gauge = nullptr;
    GaugeSpot spot;
    std::string text = "no gauge here";
    // Looked up with the same limits as a gauge, but used only where no gauge is found.
    const StandIn *stand_in = x >= 0 && y >= 0 && x < shown_width_ && y < shown_height_
                                  ? scene_->stand_in_at(x / scale_, y / scale_)
                                  : nullptr;
    if (spot_at(x, y, gauge, spot)) {
        text = scene_->gauges().size() > 1 ? utf8_from_ansi(gauge->name()) + ": " : "";
        text += "help id " + (spot.hit.help_id ? hex(spot.hit.help_id) : std::string("none"));
        text += ", event " + (spot.hit.event_id ? hex(spot.hit.event_id) : std::string("none"));
        // With a negative area number, the area and its cursor are left out of the text.
        if (spot.hit.area >= 0)
            text += " (area " + std::to_string(spot.hit.area) + ", cursor " +
                    std::to_string(spot.cursor) + ")";
    } else if (stand_in) {
        text = stand_in->name + ": not shown (" + stand_in->why_not + ")";
    }
    // Moves within one area give the same text and cost no repaint.
    if (text != hover_text_)
        set_status(text, message_text_);
}

void ViewWindow::press(int x, int y) {
    GaugeSpot spot;
    int gauge_x = 0, gauge_y = 0;
    const PlacedGauge *placed = placed_spot_at(x, y, spot, gauge_x, gauge_y);
    if (!placed)
        return;
    SceneGauge *gauge = placed->gauge;
    // A click that meets no event sends nothing; recorded, its replay checks
    // that nothing is sent there.
    if (!spot.hit.event_id) {
        if (recorder_) {
            recorder_->pressed(*gauge, placed->name, gauge_x, gauge_y, spot, 1, gauge->answers());
            last_recorded_ = gauge;
        }
        return;
    }
    // Points to the scene's own entry, so the press must be ended before that scene goes;
    // show_scene sees to it.
    pressed_ = placed;
    pressed_x_ = gauge_x;
    pressed_y_ = gauge_y;
    pressed_spot_ = spot;
    pressed_events_ = 1;
    // Taken before the event is sent: the recorder compares later answers with these to find what
    // the press changed.
    answers_at_press_ = gauge->answers();
    set_status(hover_text_, gauge->send(spot.hit.event_id));
    // On an area that does not repeat, one event is all there will be, so the press is recorded
    // now. Clearing pressed_ keeps the button's release from recording it a second time.
    if (!(spot.mouse_flags & repeat_mouse_flag) && recorder_) {
        recorder_->pressed(*gauge, placed->name, gauge_x, gauge_y, spot, 1, answers_at_press_);
        pressed_ = nullptr;
        last_recorded_ = gauge;
    }
    // On a repeating area the number of events is known only when the hold ends, so pressed_ stays
    // set and end_hold does the recording.
    if (spot.mouse_flags & repeat_mouse_flag) {
        SetCapture(window_); // first: a capture that moves ends any hold before this one
        holding_ = true;
        held_gauge_ = gauge;
        held_area_ = spot.hit.area;
        held_event_ = spot.hit.event_id;
        // The first repeat comes after repeat_delay_ms; repeat then sets the same timer to its own
        // interval.
        SetTimer(window_, repeat_timer, repeat_delay_ms, nullptr);
    }
}

// Reached by the button's release, by a lost capture and by a change of scene, sometimes twice for
// one press. The recording depends on pressed_, which is cleared at the end, so it happens once.
void ViewWindow::end_hold() {
    holding_ = false;
    KillTimer(window_, repeat_timer);
    if (pressed_ && recorder_) {
        last_recorded_ = pressed_->gauge;
        recorder_->pressed(*pressed_->gauge, pressed_->name, pressed_x_, pressed_y_, pressed_spot_,
                           pressed_events_, answers_at_press_);
    }
    pressed_ = nullptr;
}

// While the button stays down on the same area, its event goes again.
void ViewWindow::repeat() {
    // The same id replaces the running timer, so the first repeat changes the wait from
    // repeat_delay_ms to repeat_interval_ms.
    SetTimer(window_, repeat_timer, repeat_interval_ms, nullptr);
    if (!holding_)
        return;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    SceneGauge *gauge = nullptr;
    GaugeSpot spot;
    // Off the held area nothing is sent, but the timer runs on, so coming back with the button
    // down resumes the repeats.
    if (spot_at(at.x, at.y, gauge, spot) && gauge == held_gauge_ && spot.hit.area == held_area_) {
        set_status(hover_text_, gauge->send(held_event_));
        // Counts the events really sent, from which the recorder works out the hold's frames: a
        // press and three repeats make 4.
        ++pressed_events_;
    }
}

void ViewWindow::save_picture() {
    std::string name;
    for (int n = 1; n < 10000; ++n) {
        char number[16];
        // Three digits are the least, not the most: 7 gives "-007.png", 1234 gives "-1234.png".
        snprintf(number, sizeof number, "-%03d.png", n);
        const std::string candidate = file_stem_ + number;
        if (GetFileAttributesW(system_path(candidate).c_str()) == INVALID_FILE_ATTRIBUTES) {
            name = candidate;
            break;
        }
    }
    std::string why;
    // The whole panel at the window's scale, where save_recorded_picture stores one gauge at its
    // own size. An empty name means that the loop found none free.
    if (name.empty() || !gaugebench::save_picture(scene_->picture(), scale_, name, why)) {
        note("cannot save the picture: " + (name.empty() ? "every name is taken" : why));
        return;
    }
    wchar_t full[MAX_PATH];
    const std::string saved = GetFullPathNameW(system_path(name).c_str(), MAX_PATH, full, nullptr)
                                  ? shown_path(narrow(full))
                                  : name;
    note("saved " + saved);
    // On standard output as well, as the next message replaces the one in the strip.
    write_out("saved " + saved + "\n");
}

// F3: the gauge last pressed (or the first) at its own size, beside the
// script, and an expect picture line for it.
void ViewWindow::save_recorded_picture() {
    if (!recorder_) {
        note("F3 saves a picture into the script of --record");
        return;
    }
    if (scene_->gauges().empty())
        return;
    // Null until a press has been recorded in this scene.
    SceneGauge *gauge = last_recorded_ ? last_recorded_ : scene_->gauges().front().gauge;
    std::string why;
    const std::string saved = recorder_->save_picture(*gauge, why);
    note(saved.empty() ? "cannot save the picture: " + why : "saved " + saved + " for the script");
}

void ViewWindow::show_scene(PanelScene &scene) {
    // First, while the old scene still exists: a press under way points into it and is recorded
    // here.
    end_hold();
    scene_ = &scene;
    // The new scene may not hold that gauge; F3 falls back to the first one until the next
    // recorded press.
    last_recorded_ = nullptr;
    scene_->compose();
    // Sets shown_width_ and shown_height_, from which the window's new size is worked out below.
    show_picture();
    SetWindowTextW(window_, widen(scene_->title()).c_str());
    RECT frame = {0, 0, shown_width_, shown_height_ + status_height_};
    AdjustWindowRect(&frame, DWORD(GetWindowLongW(window_, GWL_STYLE)), FALSE);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    values_text_ = scene_values();
    InvalidateRect(window_, nullptr, FALSE);
    // Last, as it measures the new values at the new width and may enlarge the window once more.
    fit_status();
}

void ViewWindow::note(const std::string &message) { set_status(hover_text_, message); }

// Callers pass hover_text_ or message_text_ itself for the part that is to stay.
void ViewWindow::set_status(const std::string &hover, const std::string &message) {
    hover_text_ = hover;
    message_text_ = message;
    // Before the rectangle is made, since it may raise status_height_.
    fit_status();
    RECT status = {0, shown_height_, shown_width_, shown_height_ + status_height_};
    InvalidateRect(window_, &status, FALSE);
}

// The status line grows, with the window, until its lines fit at the
// picture's width; it never shrinks, so that the window does not jump.
void ViewWindow::fit_status() {
    if (!window_)
        return;
    HDC dc = GetDC(window_);
    HGDIOBJ old_font = SelectObject(dc, status_font_);
    // The width that paint draws in; at least 1, so that a very narrow picture still gives a valid
    // rectangle.
    RECT text = {0, 0, std::max(shown_width_ - 6, 1), 0};
    const std::wstring lines = widen(hover_text_ + "\n" + message_text_ + "\n" + values_text_);
    // DT_CALCRECT draws nothing and sets the rectangle's bottom to the height the wrapped lines
    // take.
    DrawTextW(dc, lines.c_str(), int(lines.size()), &text,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, old_font);
    ReleaseDC(window_, dc);
    // Text that measures 70 pixels needs 74 with its margin, so a strip of 60 grows to 74.
    const int needed = int(text.bottom - text.top) + 4;
    if (needed <= status_height_)
        return;
    status_height_ = needed;
    RECT frame = {0, 0, shown_width_, shown_height_ + status_height_};
    AdjustWindowRect(&frame, DWORD(GetWindowLongW(window_, GWL_STYLE)), FALSE);
    // Resized in place: position, stacking order and focus stay as they are.
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The whole window, not just the strip, is painted again at its new size.
    InvalidateRect(window_, nullptr, FALSE);
}

} // namespace gaugebench
