// A top-level window that runs one scene live: the panel at a whole-pixel
// scale, drawn exactly as "draw" draws the same state, with a status line
// below it.
//
// The bench's choices for the window:
//   - frames: the command runs them at the host's pace (frame_interval_ms
//     below), and has each window refresh after them;
//   - repeat: a child area whose mouse flags carry the repeat flag, as the
//     decrease and increase areas do, sends its event again while the button
//     is held on it, at the host's delay and interval; the values are the
//     ones scripts replay with (press_repeat.h);
//   - cursors: 1 an up arrow (IDC_UPARROW), 2 a north-south arrow (IDC_SIZENS),
//     3 a west-east arrow (IDC_SIZEWE), 4 a cross (IDC_CROSS), 5 a hand
//     (IDC_HAND); -1, 0 and any other number the ordinary arrow.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "panel_scene.h"
#include "picture_canvas.h"
#include "press_repeat.h"
#include "session_recorder.h"

namespace gaugebench {

class ViewWindow {
public:
    ViewWindow(PanelScene &scene, int scale, std::string file_stem);
    ~ViewWindow();
    // False with why if no window can be made (no display).
    bool create(int x, int y, std::string &why);
    HWND handle() const { return window_; }
    void note(const std::string &message);
    // The panel file or its bitmap changed: the window shows the section's
    // new scene, at the same place and scale.
    void show_scene(PanelScene &scene);
    // view --record: presses and F3 go into the script.
    void record_into(SessionRecorder *recorder) { recorder_ = recorder; }
    // After a frame: the scene composed again if a gauge's picture changed,
    // the status line's values and reports brought up to date.
    void refresh();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
    void show_picture();
    void fit_status();
    void paint();
    void hover(int x, int y);
    void press(int x, int y);
    void repeat();
    void end_hold();
    void save_picture();
    void save_recorded_picture();
    bool spot_at(int x, int y, SceneGauge *&gauge, GaugeSpot &spot) const;
    const PlacedGauge *placed_spot_at(int x, int y, GaugeSpot &spot, int &gauge_x, int &gauge_y) const;
    void set_status(const std::string &hover, const std::string &message);
    std::string scene_values() const;

    PanelScene *scene_;
    int scale_;
    std::string file_stem_;
    HWND window_ = nullptr;
    HFONT status_font_ = nullptr;
    int status_height_ = 0;
    // The scene's picture at the window's scale, enlarged again only when
    // the picture changes; kept from one frame to the next.
    std::unique_ptr<Canvas> shown_;
    int shown_width_ = 0, shown_height_ = 0;
    std::string hover_text_, message_text_, values_text_, reports_text_;
    // Each gauge's table news as far as the message line has shown it.
    std::map<const SceneGauge *, unsigned> table_news_seen_;
    bool tracking_leave_ = false;
    // The area being held down for repeats.
    bool holding_ = false;
    SceneGauge *held_gauge_ = nullptr;
    int held_area_ = -1;
    uint32_t held_event_ = 0;
    // The press being recorded: where, what it met, the events it sent.
    SessionRecorder *recorder_ = nullptr;
    const PlacedGauge *pressed_ = nullptr;
    int pressed_x_ = 0, pressed_y_ = 0, pressed_events_ = 0;
    GaugeSpot pressed_spot_;
    std::string answers_at_press_;
    SceneGauge *last_recorded_ = nullptr;
};

// Cursor kind of a mouse area -> the Windows cursor the view shows.
LPCSTR cursor_for_kind(int kind);

// The host's pace and repeat, as scripts replay them (press_repeat.h).
constexpr UINT frame_interval_ms = host_frame_ms;
constexpr UINT repeat_delay_ms = first_repeat_ms;
constexpr UINT repeat_interval_ms = repeat_interval_ms_of_host;
constexpr uint32_t repeat_mouse_flag = press_repeat_flag;

} // namespace gaugebench
