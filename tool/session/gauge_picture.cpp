// Composing a gauge's picture as the host draws it.
#include "gauge_picture.h"

namespace gaugebench {

namespace {

void append_bytes(std::string &to, const void *from, size_t size) {
    to.append(static_cast<const char *>(from), size);
}

// Copies the object's bytes as they lie in memory, so it suits plain numbers and structs only; a
// pointer inside would add its address, not what it points to.
template <typename Value> void append(std::string &to, const Value &value) {
    append_bytes(to, &value, sizeof value);
}

} // namespace

void PictureCache::release() {
    canvas.reset();
    bitmaps.clear();
    fonts.clear();
}

bool compose_picture(const bench::GaugeHost &host, const CallbackAnswers &answers,
                     PictureCache &cache, Picture &out, std::string &why, bool *changed) {
    const SIZE size = host.gauge_size();
    // The surface is made anew only when the gauge's size differs from the last picture's, or
    // after release() has dropped it.
    if (!cache.canvas || cache.canvas->width() != size.cx || cache.canvas->height() != size.cy)
        cache.canvas = std::make_unique<Canvas>(size.cx, size.cy);
    Canvas &canvas = *cache.canvas;
    if (!canvas.ok()) {
        why = "cannot make a " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
              " drawing surface";
        return false;
    }
    // Drawn from black, as on a new surface.
    canvas.clear();
    const ElementHeader &root = host.root()->header;
    if (!cache.bitmaps.draw(canvas.dc(), host.module(), root.resource_id, root.position.x,
                            root.position.y, host.element_name(0), why))
        return false;
    // Over the root's bitmap, each element as its kind draws it: every
    // picture first, then every text.
    const GaugeCanvas target = {canvas.dc(), host, host.module(), cache.bitmaps, cache.fonts};
    // A kind draws in the pass its draw_pass names, so text with pass 1 ends up over a picture
    // with pass 0 even if its element comes earlier in the list.
    for (int pass = 0; pass < 2; ++pass)
        for (const ElementAnswer &answer : answers.elements)
            if (answer.kind->draw_pass == pass && !answer.kind->draw(target, answer, why))
                return false;
    // Over all of it, what the tool marks.
    for (const ElementAnswer &answer : answers.elements)
        answer.kind->mark(target, answer);
    // `out` is written only here, after every step that can fail, so a false return leaves the
    // caller's last picture as it was.
    const bool differs = canvas.copy_to(out);
    if (changed)
        *changed = differs;
    return true;
}

std::string picture_inputs(const bench::GaugeHost &host, const CallbackAnswers &answers) {
    std::string inputs;
    append(inputs, host.gauge_size());
    append(inputs, *host.root());
    for (const ElementAnswer &answer : answers.elements) {
        // The kind's record_size takes in the fields behind the common header, so a change in any
        // of them also counts as a new input.
        append_bytes(inputs, answer.record, answer.kind->record_size);
        append(inputs, answer.index);
        append(inputs, answer.shown);
        // The length goes before the text, so that the end of one answer's text cannot be taken
        // for the start of the next answer's record.
        append(inputs, answer.text.size());
        inputs += answer.text;
    }
    return inputs;
}

} // namespace gaugebench
