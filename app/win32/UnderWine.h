#pragma once

// Whether the program runs under Wine, whose ntdll exports its version.
bool UnderWine();
