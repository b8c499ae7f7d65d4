// Composing a gauge's picture as the host draws it.
#include "gauge_picture.h"

#include "bitmap_drawing.h"
#include "picture_canvas.h"

namespace gaugebench {

bool compose_picture(const bench::GaugeHost &host, const CallbackAnswers &answers, Picture &out,
                     std::string &why) {
    const SIZE size = host.gauge_size();
    Canvas canvas(size.cx, size.cy);
    if (!canvas.ok()) {
        why = "cannot make a " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
              " drawing surface";
        return false;
    }
    const ElementHeader &root = host.root()->header;
    if (!draw_bitmap_resource(canvas.dc(), host.module(), root.resource_id, root.position.x,
                              root.position.y, "element 0 (the root)", why))
        return false;
    // Over the root's bitmap, each element as its kind draws it: every
    // picture first, then every text.
    const GaugeCanvas target = {canvas.dc(), host.module()};
    for (int pass = 0; pass < 2; ++pass)
        for (const ElementAnswer &answer : answers.elements)
            if (answer.kind->draw_pass == pass && !answer.kind->draw(target, answer, why))
                return false;
    out = canvas.picture();
    return true;
}

} // namespace gaugebench
