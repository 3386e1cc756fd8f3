#pragma once

// The code address from which the most recent failure was raised, for the fatal report.
const void *LastThrowSite();
