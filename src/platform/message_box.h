#pragma once

// Routes the program's message boxes (errors, the refusal, the frame-rate box) to SDL's message box.
void install_message_box();
