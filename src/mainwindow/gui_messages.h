#pragma once

// Routes platform::ShowMessage to real message boxes.
void InstallGuiMessageHandler();
