#include "platform/module_file.h"

#include <exception>
#include <ostream>

std::unique_ptr<openmpt::module> parse_module(std::span<const uint8_t> file) {
    // libopenmpt's remarks about a damaged file go nowhere: the caller says what failed.
    static std::ostream nowhere(nullptr);
    try {
        auto module = std::make_unique<openmpt::module>(file.data(), file.size(), nowhere);
        module->set_repeat_count(-1);
        return module;
    } catch (const std::exception&) {
        return nullptr;
    }
}
