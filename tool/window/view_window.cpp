#include "view_window.h"

#include "png_writer.h"

#include <stdio.h>

#include "tool_output.h"
#include "shown_paths.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

constexpr UINT_PTR frame_timer = 1;
constexpr UINT_PTR repeat_timer = 2;
const wchar_t window_class[] = L"gaugebench.view";

std::string hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", unsigned(value));
    return text;
}

bool register_class(WNDPROC procedure) {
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

ViewWindow::ViewWindow(PanelScene &scene, int scale, std::string file_stem)
    : scene_(scene), scale_(scale), file_stem_(std::move(file_stem)) {}

ViewWindow::~ViewWindow() {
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
    status_font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                               DEFAULT_PITCH, L"Courier New");
    status_height_ = 4 * 14 + 4;  // hover, message and two lines of values
    scene_.next_frame();
    show_picture();
    values_text_ = scene_values();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    RECT frame = {0, 0, shown_width_, shown_height_ + status_height_};
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowExW(0, window_class, widen(scene_.title()).c_str(), style, x, y,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) {
        const DWORD error = GetLastError();
        why = "no window can be opened";
        if (error)
            why += " (Windows error " + std::to_string(error) + ")";
        why += "; on Linux, DISPLAY must name a running X server";
        return false;
    }
    hover_text_ = "point at the panel; click its buttons and marks; F2 saves a picture; Esc ends";
    SetTimer(window_, frame_timer, frame_interval_ms, nullptr);
    UpdateWindow(window_);
    return true;
}

// The window's own procedure from its first message on: CreateWindowExW hands
// the ViewWindow over in lpCreateParams with WM_NCCREATE, the first message
// that carries it; the few before it (WM_GETMINMAXINFO) take the defaults.
LRESULT CALLBACK ViewWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto *created = reinterpret_cast<ViewWindow *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
        created->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto *self = reinterpret_cast<ViewWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle_message(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT ViewWindow::handle_message(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_TIMER:
        if (w == frame_timer)
            tick();
        else if (w == repeat_timer)
            repeat();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE:
        hover(short(LOWORD(l)), short(HIWORD(l)));
        return 0;
    case WM_LBUTTONDOWN:
        press(short(LOWORD(l)), short(HIWORD(l)));
        return 0;
    case WM_LBUTTONUP:
        end_hold();
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture went elsewhere (another window, a menu): the button's
        // release may never reach this window.
        end_hold();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(l) == HTCLIENT) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(window_, &at);
            LiveGauge *gauge = nullptr;
            GaugeSpot spot;
            const int kind = spot_at(at.x, at.y, gauge, spot) ? spot.cursor : -1;
            SetCursor(LoadCursorA(nullptr, cursor_for_kind(kind)));
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
        if (w == VK_ESCAPE) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            return 0;
        }
        if (w == VK_F2) {
            save_picture();
            return 0;
        }
        break;
    case WM_CLOSE:
        KillTimer(window_, frame_timer);
        KillTimer(window_, repeat_timer);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window_, message, w, l);
}

// The module runs a frame at every tick, as the host runs it; only a picture
// that changed is enlarged and painted again.
void ViewWindow::tick() {
    if (scene_.next_frame())
        show_picture();
    const std::string values = scene_values();
    if (values != values_text_) {
        values_text_ = values;
        set_status(hover_text_, message_text_);
    }
}

// Every gauge's variables; on a panel each gauge's list starts with its file.
std::string ViewWindow::scene_values() const {
    std::string text;
    for (const PlacedGauge &placed : scene_.gauges()) {
        if (!text.empty())
            text += "   ";
        if (scene_.gauges().size() > 1) {
            const std::string &path = placed.gauge->path();
            const size_t slash = path.find_last_of("/\\");
            text += (slash == std::string::npos ? path : path.substr(slash + 1)) + ": ";
        }
        text += placed.gauge->values_text();
    }
    return text;
}

void ViewWindow::show_picture() {
    const Picture &picture = scene_.picture();
    shown_width_ = picture.width * scale_;
    shown_height_ = picture.height * scale_;
    if (!shown_ || shown_->width() != shown_width_ || shown_->height() != shown_height_)
        shown_ = std::make_unique<Canvas>(shown_width_, shown_height_);
    if (uint32_t *bits = shown_->bits())
        enlarge_into(picture, scale_, bits);
    if (window_) {
        RECT panel = {0, 0, shown_width_, shown_height_};
        InvalidateRect(window_, &panel, FALSE);
    }
}

void ViewWindow::paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (shown_->ok())
        BitBlt(dc, 0, 0, shown_width_, shown_height_, shown_->dc(), 0, 0, SRCCOPY);
    RECT status = {0, shown_height_, shown_width_, shown_height_ + status_height_};
    FillRect(dc, &status, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    HGDIOBJ old_font = SelectObject(dc, status_font_);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT text = {status.left + 3, status.top + 2, status.right - 3, status.bottom};
    const std::wstring lines = widen(hover_text_ + "\n" + message_text_ + "\n" + values_text_);
    DrawTextW(dc, lines.c_str(), int(lines.size()), &text, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old_font);
    EndPaint(window_, &paint);
}

bool ViewWindow::spot_at(int x, int y, LiveGauge *&gauge, GaugeSpot &spot) const {
    if (x < 0 || y < 0 || x >= shown_width_ || y >= shown_height_)
        return false;
    int gauge_x = 0, gauge_y = 0;
    gauge = scene_.gauge_at(x / scale_, y / scale_, gauge_x, gauge_y);
    if (!gauge)
        return false;
    spot = gauge->spot(gauge_x, gauge_y);
    return true;
}

void ViewWindow::hover(int x, int y) {
    LiveGauge *gauge = nullptr;
    GaugeSpot spot;
    std::string text = "no gauge here";
    const StandIn *stand_in = x >= 0 && y >= 0 && x < shown_width_ && y < shown_height_
                                  ? scene_.stand_in_at(x / scale_, y / scale_)
                                  : nullptr;
    if (spot_at(x, y, gauge, spot)) {
        text = scene_.gauges().size() > 1 ? utf8_from_ansi(gauge->name()) + ": " : "";
        text += "help id " + (spot.hit.help_id ? hex(spot.hit.help_id) : std::string("none"));
        text += ", event " + (spot.hit.event_id ? hex(spot.hit.event_id) : std::string("none"));
        if (spot.hit.area >= 0)
            text += " (area " + std::to_string(spot.hit.area) + ", cursor " +
                    std::to_string(spot.cursor) + ")";
    } else if (stand_in) {
        text = stand_in->name + ": not shown (" + stand_in->why_not + ")";
    }
    if (text != hover_text_)
        set_status(text, message_text_);
}

void ViewWindow::press(int x, int y) {
    LiveGauge *gauge = nullptr;
    GaugeSpot spot;
    if (!spot_at(x, y, gauge, spot) || !spot.hit.event_id)
        return;
    set_status(hover_text_, gauge->send(spot.hit.event_id));
    tick();
    if (spot.mouse_flags & repeat_mouse_flag) {
        SetCapture(window_); // first: a capture that moves ends any hold before this one
        holding_ = true;
        held_gauge_ = gauge;
        held_area_ = spot.hit.area;
        held_event_ = spot.hit.event_id;
        SetTimer(window_, repeat_timer, repeat_delay_ms, nullptr);
    }
}

void ViewWindow::end_hold() {
    holding_ = false;
    KillTimer(window_, repeat_timer);
}

// While the button stays down on the same area, its event goes again.
void ViewWindow::repeat() {
    SetTimer(window_, repeat_timer, repeat_interval_ms, nullptr);
    if (!holding_)
        return;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    LiveGauge *gauge = nullptr;
    GaugeSpot spot;
    if (spot_at(at.x, at.y, gauge, spot) && gauge == held_gauge_ && spot.hit.area == held_area_)
        set_status(hover_text_, gauge->send(held_event_));
}

void ViewWindow::save_picture() {
    std::string name;
    for (int n = 1; n < 10000; ++n) {
        char number[16];
        snprintf(number, sizeof number, "-%03d.png", n);
        const std::string candidate = file_stem_ + number;
        if (GetFileAttributesW(system_path(candidate).c_str()) == INVALID_FILE_ATTRIBUTES) {
            name = candidate;
            break;
        }
    }
    std::string why;
    if (name.empty() || !gaugebench::save_picture(scene_.picture(), scale_, name, why)) {
        note("cannot save the picture: " + (name.empty() ? "every name is taken" : why));
        return;
    }
    wchar_t full[MAX_PATH];
    const std::string saved = GetFullPathNameW(system_path(name).c_str(), MAX_PATH, full, nullptr)
                                  ? shown_path(narrow(full))
                                  : name;
    note("saved " + saved);
    write_out("saved " + saved + "\n");
}

void ViewWindow::note(const std::string &message) { set_status(hover_text_, message); }

void ViewWindow::set_status(const std::string &hover, const std::string &message) {
    hover_text_ = hover;
    message_text_ = message;
    RECT status = {0, shown_height_, shown_width_, shown_height_ + status_height_};
    InvalidateRect(window_, &status, FALSE);
}

} // namespace gaugebench
