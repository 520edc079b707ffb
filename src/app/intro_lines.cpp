#include "app/intro_lines.h"

#include <string_view>

namespace {

// Framed rows: the frame letters and 19 characters between them.
constexpr const char* top = "jxxxxxxxxxxxxxxxxxxxe";
constexpr const char* bottom = "jyyyyyyyyyyyyyyyyyyye";
constexpr const char* rule = "j ----------------- e";

}  // namespace

// Scroller 1: who invites to which party, where, when, and where to read more (blue, light to dark).
// Scroller 2: organisers, competitions, date and hour, booking (pink to dark red).
// Scroller 3: greetings and credits (light to dark green).
const std::array<scroller_text, 3> scroller_texts = {{
    {{
        {top, 0xFFFFFF},
        {"j   NEON JESTERS    e", 0xDDEEFF},
        {"j   INVITE YOU TO   e", 0xD3E8FF},
        {rule, 0xCAE3FF},
        {"jPIXEL CARNIVAL 2027e", 0xC0DDFF},
        {"j A DEMOSCENE PARTY e", 0xB7D7FF},
        {"j UNDER THE BIG TOP e", 0xADD2FF},
        {rule, 0xA4CCFF},
        {"jTHE OLD FAIRGROUND e", 0x9AC6FF},
        {"j    LANTERN BAY    e", 0x90C1FF},
        {"j AUGUST 13-15 2027 e", 0x87BBFF},
        {"j ALL ABOUT IT AT:  e", 0x7DB5FF},
        {"j CARNIVAL.EXAMPLE  e", 0x74B0FF},
        {bottom, 0x6AAAFF},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
    {{
        {top, 0xFFFFFF},
        {"j   ORGANISED BY    e", 0xFFDDEE},
        {"j   NEON JESTERS    e", 0xFFD5E7},
        {"j    AND FRIENDS    e", 0xFFCDE1},
        {rule, 0xFFC4DA},
        {"j   COMPETITIONS:   e", 0xFFBCD3},
        {"jDEMO, INTRO, MUSIC e", 0xFFB4CD},
        {rule, 0xFFACC6},
        {"j DOORS OPEN FRIDAY e", 0xFFA3BF},
        {"jAUGUST 13 AT 18:00 e", 0xFF9BB9},
        {"j TICKETS AND BEDS: e", 0xFF93B2},
        {"jBOOK BY JULY 31 AT e", 0xFF8AAB},
        {"j CARNIVAL.EXAMPLE  e", 0xFF82A5},
        {bottom, 0xFF7A9E},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
    {{
        {top, 0xFFFFFF},
        {"j GREETINGS TO ALL  e", 0xEEFFDD},
        {"j CODERS, PIXELERS, e", 0xE0FAD1},
        {"jTRACKERS & DREAMERSe", 0xD3F5C5},
        {"jSEE YOU AT THE FAIRe", 0xC6F0B9},
        {rule, 0xB8EBAD},
        {"jDESIGN: RINGMASTER e", 0xAAE6A1},
        {"jCODE: POPCORN CODE e", 0x9DE294},
        {"j  MUSIC: CALLIOPE  e", 0x90DD88},
        {"jPICTURE: TIGHTROPE e", 0x82D87C},
        {rule, 0x74D370},
        {"j    AN INTRO BY    e", 0x67CE64},
        {"j   POPCORN CODE    e", 0x5AC958},
        {bottom, 0x4CC44C},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
}};
