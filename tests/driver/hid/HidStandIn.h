#pragma once
// A stand-in for the hidapi library, for tests: linked ahead of the system's
// hidapi, its hid_* functions take the place of the real ones. It lists the
// devices a test plugs in; the one whose product string is "QLX" plays the
// virtual instrument's core, one message per input report.

#include <string>
#include <vector>

namespace qlx::test::hidstandin {

// Lists HID devices with these product strings, in this order.
void plugIn(const std::vector<std::wstring>& products);
// Lists the instrument alone under this device file and fails to open it,
// as hidapi does when the file's mode keeps the user out.
void plugInRefused(const std::string& deviceFile);
// The instrument goes away: its reads and writes fail from now on.
void unplug();
// The output reports written to the instrument so far, in order.
std::vector<std::string> writtenReports();

} // namespace qlx::test::hidstandin
