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
        {"j THE CARNIVAL CREW e", 0xDDEEFF},
        {"j  INVITES YOU TO   e", 0xCCEEFF},
        {rule, 0xBBCCEE},
        {"j BYTE HARBOUR 2027 e", 0xAACCEE},
        {"j A DEMOSCENE PARTY e", 0x99AAEE},
        {"j    BY THE SEA     e", 0x8899DD},
        {rule, 0x7788DD},
        {"j AT THE OLD NETLOFTe", 0x6677CC},
        {"j  PIER 4, GULLPORT e", 0x5566CC},
        {"j  JULY 16-18 2027  e", 0x4455BB},
        {"j  ALL ABOUT IT AT: e", 0x3344BB},
        {"jBYTEHARBOUR.EXAMPLEe", 0x2233AA},
        {bottom, 0x1122AA},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
    {{
        {top, 0xFFFFFF},
        {"j   ORGANISED BY    e", 0xFFDDEE},
        {"j THE CARNIVAL CREW e", 0xFFCCEE},
        {"j    AND FRIENDS    e", 0xEEBBCC},
        {rule, 0xEEAACC},
        {"j   COMPETITIONS:   e", 0xEE99AA},
        {"jDEMO, INTRO & MUSICe", 0xDD8899},
        {rule, 0xDD7788},
        {"j DOORS OPEN FRIDAY e", 0xCC6677},
        {"j  JULY 16 AT 18:00 e", 0xCC5566},
        {"j TICKETS AND BEDS: e", 0xBB4455},
        {"j BOOK BY JUNE 30 ATe", 0xBB3344},
        {"jBYTEHARBOUR.EXAMPLEe", 0xAA2233},
        {bottom, 0xAA1122},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
    {{
        {top, 0xFFFFFF},
        {"j GREETINGS TO ALL  e", 0xEEFFDD},
        {"j CODERS, PIXELERS, e", 0xEEFFCC},
        {"jTRACKERS & DREAMERSe", 0xCCEEBB},
        {"jSEE YOU AT THE SEA!e", 0xCCEEAA},
        {rule, 0xAAEE99},
        {"j DESIGN: NETMENDER e", 0x99DD88},
        {"j CODE: SALTY BYTES e", 0x88DD77},
        {"j MUSIC: TIDE ORGAN e", 0x77CC66},
        {"jEND PICTURE: GULLS e", 0x66CC55},
        {rule, 0x55BB44},
        {"j  PIXEL CARNIVAL   e", 0x44BB33},
        {"j CARNIVAL CREW 2027e", 0x33AA22},
        {bottom, 0x22AA11},
        {"", 0xFFFFFF},
        {"", 0xFFFFFF},
    }},
}};
