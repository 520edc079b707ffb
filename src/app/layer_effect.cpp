/*
 * Turns one layer entry of the show file into an effect of the library. The helper made picks the
 * class from the entry's effect kind and applies the settings that kind takes from the entry.
 * make_layer_effect then points the effect at its target buffer and wires the two effects that
 * also read or write a buffer of their own.
 */
#include "app/layer_effect.h"

#include "fx2d/Mosaic2D.h"
#include "fx2d/Rainbow2D.h"
#include "fx2d/Rubbing2D.h"
#include "fx2d/Sniper2D.h"
#include "fx2d/blur2D.h"
#include "fx2d/clouds2D.h"
#include "fx2d/fade2D.h"
#include "fx2d/flash2D.h"
#include "fx2d/noise2D.h"
#include "fx2d/picture2D.h"
#include "fx2d/plasma2D.h"
#include "fx2d/tomato2D.h"
#include "fx2d/zblur.h"

namespace {

// Only blur2D, plasma2D and picture2D take settings from the entry; every other kind is made with
// its defaults.
std::unique_ptr<effect> made(const show_layer& l, const std::string& data_dir, load_report& report) {
    switch (l.effect) {
    case layer_effect::blur2D: {
        auto e = std::make_unique<blur2D>();
        e->set_center(l.centre_x, l.centre_y, l.strength);
        return e;
    }
    case layer_effect::zblur: return std::make_unique<zblur>();
    case layer_effect::Rainbow2D: return std::make_unique<Rainbow2D>();
    case layer_effect::Rubbing2D: return std::make_unique<Rubbing2D>();
    case layer_effect::Mosaic2D: return std::make_unique<Mosaic2D>();
    case layer_effect::Sniper2D: return std::make_unique<Sniper2D>();
    case layer_effect::tomato2D: return std::make_unique<tomato2D>();
    case layer_effect::noise2D: return std::make_unique<noise2D>();
    case layer_effect::clouds2D: return std::make_unique<clouds2D>();
    case layer_effect::plasma2D: {
        auto e = std::make_unique<plasma2D>();
        e->set_feedback(l.feedback[0], l.feedback[1], l.feedback[2]);
        return e;
    }
    case layer_effect::fade2D: return std::make_unique<fade2D>();
    case layer_effect::flash2D: return std::make_unique<flash2D>();
    case layer_effect::picture2D: {
        auto e = std::make_unique<picture2D>();
        const std::string path = data_dir + "/" + l.picture.name;
        // A picture that fails to load is reported, but the effect is still returned with its keys
        // and flags.
        report.add(e->picture.load(path.c_str(), 2, "picture2D: picture not found"));
        // Keys are added in the order the entry lists them.
        for (const show_key& k : l.keys) e->add_key(k.time, k.x, k.y, k.width_scale, k.height_scale);
        e->set_flags(l.flags);
        return e;
    }
    }
    __builtin_unreachable();
}

}  // namespace

std::unique_ptr<effect> make_layer_effect(const show_layer& layer, imagebuffer& target, const std::string& data_dir,
                                          load_report& report) {
    std::unique_ptr<effect> e = made(layer, data_dir, report);
    // The target is the frame for layers after the scene and the layer otherwise, as load_layers
    // chooses.
    e->set_imagebuffer(&target);
    // The zoom trail feeds on what the layer already holds; the rubbing replaces the picture it reads.
    if (layer.effect == layer_effect::zblur) static_cast<zblur&>(*e).set_imagein(&target);
    // Only the rubbing's output setting can report a failure here.
    if (layer.effect == layer_effect::Rubbing2D) report.add(static_cast<Rubbing2D&>(*e).set_imageout(&target));
    return e;
}
