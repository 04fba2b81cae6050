// The program's pictures in the Qt resource system: bitmaps under
// ":/bitmaps/<NAME>", JPEG data under ":/jpg/<NAME>", names upper case.
#pragma once

// Registers the pictures; safe to call any number of times.
void MarvInitResources();
