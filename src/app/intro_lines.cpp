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
        {"j   INVITE YOU TO   e", 0xCCEEFF},
        {rule, 0xBBCCEE},
        {"jPIXEL CARNIVAL 2027e", 0xAACCEE},
        {"j A DEMOSCENE PARTY e", 0x99AAEE},
        {"j UNDER THE BIG TOP e", 0x8899DD},
        {rule, 0x7788DD},
        {"jTHE OLD FAIRGROUND e", 0x6677CC},
        {"j    LANTERN BAY    e", 0x5566CC},
        {"j AUGUST 13-15 2027 e", 0x4455BB},
        {"j ALL ABOUT IT AT:  e", 0x3344BB},
        {"j CARNIVAL.EXAMPLE  e", 0x2233AA},
        {bottom, 0x1122AA},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
    {{
        {top, 0xFFFFFF},
        {"j   ORGANISED BY    e", 0xFFDDEE},
        {"j   NEON JESTERS    e", 0xFFCCEE},
        {"j    AND FRIENDS    e", 0xEEBBCC},
        {rule, 0xEEAACC},
        {"j   COMPETITIONS:   e", 0xEE99AA},
        {"jDEMO, INTRO, MUSIC e", 0xDD8899},
        {rule, 0xDD7788},
        {"j DOORS OPEN FRIDAY e", 0xCC6677},
        {"jAUGUST 13 AT 18:00 e", 0xCC5566},
        {"j TICKETS AND BEDS: e", 0xBB4455},
        {"jBOOK BY JULY 31 AT e", 0xBB3344},
        {"j CARNIVAL.EXAMPLE  e", 0xAA2233},
        {bottom, 0xAA1122},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
    {{
        {top, 0xFFFFFF},
        {"j GREETINGS TO ALL  e", 0xEEFFDD},
        {"j CODERS, PIXELERS, e", 0xEEFFCC},
        {"jTRACKERS & DREAMERSe", 0xCCEEBB},
        {"jSEE YOU AT THE FAIRe", 0xCCEEAA},
        {rule, 0xAAEE99},
        {"jDESIGN: RINGMASTER e", 0x99DD88},
        {"jCODE: POPCORN CODE e", 0x88DD77},
        {"j  MUSIC: CALLIOPE  e", 0x77CC66},
        {"jPICTURE: TIGHTROPE e", 0x66CC55},
        {rule, 0x55BB44},
        {"j    AN INTRO BY    e", 0x44BB33},
        {"j   POPCORN CODE    e", 0x33AA22},
        {bottom, 0x22AA11},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
}};
