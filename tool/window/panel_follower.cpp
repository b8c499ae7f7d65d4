/*
 * Asks the watched files for a settled change and, on one, reads the panel again and gives the
 * windows new scenes built on the same gauge set. follow fills the watch list, and look renews it
 * after a successful read. A panel that cannot be read leaves windows, scenes and watch list as
 * they were.
 */
#include "panel_follower.h"

#include "tool_output.h"

namespace gaugebench {

void PanelFollower::follow(const PanelLayout &layout) {
    watches_.clear();
    watches_.emplace_back(panel_);
    for (const PanelWindow &window : layout.windows)
        if (!window.background.empty())
            watches_.emplace_back(window.background);
}

void PanelFollower::look(std::vector<std::unique_ptr<ViewWindow>> &windows,
                         const std::vector<std::string> &sections,
                         std::vector<std::unique_ptr<PanelScene>> &scenes) {
    bool changed = false;
    // The call stands before the "or", so that each watch is asked even after one has reported a
    // change.
    for (FileWatch &watch : watches_)
        changed = watch.settled_change() || changed;
    if (!changed)
        return;
    for (FileWatch &watch : watches_)
        watch.take();
    PanelLayout layout;
    std::string why;
    if (!read_panel_layout(panel_, gauges_dirs_, layout, why)) {
        write_err(why + "\n");
        for (auto &window : windows)
            window->note(why);
        problems_ = 1;
        return;
    }
    std::vector<PanelProblem> problems = layout.problems;
    // Windows, sections and scenes belong together by index. A window whose section is gone from
    // the file keeps its old scene.
    for (size_t i = 0; i < windows.size() && i < sections.size(); ++i)
        for (const PanelWindow &section : layout.windows)
            if (section.section == sections[i]) {
                auto scene = std::make_unique<PanelScene>(gauges_);
                scene->open_window(section, problems);
                // Before the assignment below, which destroys the old scene the window has pointed
                // to until now.
                windows[i]->show_scene(*scene);
                scenes[i] = std::move(scene);
                break;
            }
    for (const std::string &problem : in_file_order(problems))
        write_err(problem + "\n");
    problems_ = int(problems.size());
    write_err(panel_ + ": read again\n");
    for (auto &window : windows)
        window->note(problems.empty() ? panel_ + ": read again"
                                      : panel_ + ": read again; " + std::to_string(problems.size()) +
                                            " lines could not be used (see the console)");
    // The new layout may name other bitmaps than the old one.
    follow(layout);
}

} // namespace gaugebench
