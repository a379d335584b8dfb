/*
 * Registers one static service as the printing window's payment-password device.
 */
#include "pwdmachine/PwdMachineInstall.h"

#include "print/NotePrintSeams.h"
#include "pwdmachine/PwdMachineService.h"

void InstallPwdMachineSubsystem() {
    static CPwdMachineService service;
    CNotePrintSeams::SetPayPwDevice(&service);
}
