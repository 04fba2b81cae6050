// COM port numbers and the devices behind them.
//
// The program keeps COM ports as numbers (COM1, COM2, ...), as its settings
// and menus do. On this system a number maps to a device by a fixed rule that
// depends only on the device's own name, so a number never moves to another
// adaptor when a different one is plugged in or out:
//
//   COM1  to COM10  ->  /dev/ttyUSB0 to /dev/ttyUSB9   (USB serial adaptors)
//   COM11 to COM15  ->  /dev/ttyACM0 to /dev/ttyACM4   (USB modem-class devices)
//   COM16 to COM20  ->  /dev/ttyS0   to /dev/ttyS4     (built-in serial ports)
//
// The program keeps only these numbers (its parameter set clamps a port
// choice above COM20): COM0 and numbers above 20 have no device at all, so
// they are never present, never listed and never opened.
//
// Override: a symbolic link "ports/COMn" inside the data folder (for example
// ~/.local/share/Marvolen/Torvik/90/ports/COM3 -> /dev/pts/7) names the device
// of COMn instead, for n from 1 to 20; with it a pseudo-terminal or any other
// serial device can be used. A plain file or a dangling link there means that
// COMn is not present.
//
// A port is present when its device exists and is a character device.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace platform {

constexpr int kComPortCount = 256;      // presence flags for COM0 to COM255
constexpr int kComPortsByRule = 20;     // COM1 to COM20 have a device by rule
constexpr int kComPortMax = 20;         // the highest COM number the program keeps

// The device of COMn by the rule above, below devRoot (normally "/dev");
// empty when the rule gives none.
QString ComPortRuleDevice(int n, const QString &devRoot = QStringLiteral("/dev"));

// The device of COMn: the data folder's "ports/COMn" when it exists (as a
// link or anything else), else the rule. Empty for numbers outside 1 to
// kComPortMax.
// An empty dataFolder skips the override.
QString ComPortDevice(int n, const QString &dataFolder, const QString &devRoot = QStringLiteral("/dev"));

// True when the device of COMn exists and is a character device.
bool ComPortPresent(int n, const QString &dataFolder, const QString &devRoot = QStringLiteral("/dev"));

// One presence flag (0 or 1) for each number 0 to 255; only COM1 to
// kComPortMax can be set.
std::array<uint8_t, kComPortCount> ScanComPorts(const QString &dataFolder,
                                                const QString &devRoot = QStringLiteral("/dev"));

} // namespace platform
