// The finance program's after-conversion hook: the suite's standard job registrations.
#pragma once

class QObject;

class TKalvoJobCadastro
{
  public:
    // Installed in FDepoisConverter when the program's units initialise.
    static void DepoisConverter(QObject *sender);
};
