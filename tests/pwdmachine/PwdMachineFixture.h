/*
 * Prepares each password device test with a JR simulator opened on a pseudo-terminal and a
 * configuration file listing three device types, with JR current and COM1 pointing at the
 * simulator's port. It also saves per-user settings choosing port 1 and the signers. The simulator
 * holds signers for three roles, while the saved panel enables only the signatory, with the same
 * number and password, so requests built from these settings match the simulator. WriteConfig and
 * SaveSigners let tests change the current type or signers later; TearDown stops the simulator and
 * deletes the configuration file.
 */
#pragma once

#include "../print/PrintFixture.h"
#include "platform/AppPaths.h"
#include "platform/SerialPortPaths.h"
#include "pwdmachine/JRSigners.h"
#include "pwdmachine/PwdMachineSettings.h"
#include "pwdmachine/PwdMachineSimulator.h"

#include <QFile>

// A fresh account set, and a JR device simulated on a pseudo-terminal behind port 1 of this workstation.
class PwdMachineFixture : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString error;
        ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
        sim.SetSigner(CPwdMachineSimulator::Role::Signatory, 3, "135790");
        sim.SetSigner(CPwdMachineSimulator::Role::Assessor, 4, "246802");
        sim.SetSigner(CPwdMachineSimulator::Role::Accredit, 5, "A1B2C3D4");
        WriteConfig("JR");
        CPwdMachineSettings settings(&Db(), 0);
        // Port number 1 is the one the COM1 entry in the written file maps to the simulator.
        ASSERT_TRUE(settings.SaveInt("JRPM_ComNum", 1, "密码器端口号")) << settings.ErrorText().toStdString();
        signers = JRSignersStruct{true, 3, "135790", false, 0, "", false, 0, ""};
        ASSERT_TRUE(signers.Save(settings, &error)) << error.toStdString();
    }
    void TearDown() override {
        sim.Stop();
        QFile::remove(CAppPaths::ConfigFile("Pavlin.DLL"));
        PrintFixture::TearDown();
    }
    // Truncates and rewrites the whole file, so each call also restores the device list and the
    // COM1 path; only CurrType varies.
    void WriteConfig(const QString& current) {
        QFile f(CAppPaths::ConfigFile("Pavlin.DLL"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("[PwdMachine]\nMachCount=3\nMach1Type=ZSX\nMach1Text=甲\nMach2Type=JR\nMach2Text=乙\n"
                        "Mach3Type=HX\nMach3Text=丙\nCurrType=%1\n[SerialPorts]\nCOM1=%2\n")
                    .arg(current, sim.PortPath())
                    .toUtf8());
    }
    void SaveSigners() {
        CPwdMachineSettings settings(&Db(), 0);
        QString error;
        ASSERT_TRUE(signers.Save(settings, &error)) << error.toStdString();
    }

    CPwdMachineSimulator sim;
    JRSignersStruct signers;
};
