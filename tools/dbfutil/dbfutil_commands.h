// One dbfutil command (dbfutil.cpp lists them) on one table: the exit status it ends with,
// 0 on success, 1 on an engine error (its code and text on standard error), 2 on bad usage.
// Output goes to std::cout, messages to std::cerr.
#pragma once

#include <string>
#include <vector>

int run_dbfutil_command(const std::string& command, const std::string& table, std::vector<std::string> args);

// The usage text on standard error; returns the bad usage status, 2.
int print_dbfutil_usage();
