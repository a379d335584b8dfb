#pragma once

// Registers the device settings sheet with the main frame ("系统设置" → "密码器设置").
void InstallPwdMachineUi();
