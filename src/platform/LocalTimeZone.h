#pragma once

// Fixes the process's local time zone to the system's zone file once.
//
// Without TZ in the environment the C library checks /etc/localtime again (a stat call) on every local-time
// conversion, and every QDateTime in local time makes one or more: reading 100,000 print records spent most
// of its time there. Naming the same file in TZ gives the same zone rules and the same zone name to Qt, read
// once. Call it first in main(), before any thread starts. A TZ already set is left as it is.
void PinLocalTimeZone();
