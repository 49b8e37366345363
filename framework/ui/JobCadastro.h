// The suite's scheduled jobs: the JOBCADASTRO table and the standard jobs every installation gets.
#pragma once

#include <QList>
#include <QString>

class QObject;

// Table JOBCADASTRO (declared in JobCadastro.cpp):
//   CODIGOJOB (key), NOME, CLASSE (the process the job runs by name), PARAMETROS
//   ("alias=value" lines handed to the process), INTERVALOMINUTOS, ATIVO, PADRAO (1: a standard job).
struct TnJobCadastroPadrao {
    int codigo;
    QString nome;
    QString classe;
    QString parametros;
    int intervaloMinutos;
};

class TnInserirOuAtualizarJobCadastroPadrao
{
  public:
    // The standard jobs, in code order.
    static QList<TnJobCadastroPadrao> JobsPadrao();
    // Inserts the standard jobs that are missing and brings the name, class and
    // parameters of those present back to the standard; what an office chose
    // (ATIVO, INTERVALOMINUTOS) is kept. One transaction; running it again changes nothing.
    static void Executar(QObject *sender);
};
