// The office's Simples Nacional data that some NFS-e lots carry, and the generators that take them.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>

struct TnEscritorioSimplesNacionalDados {
    Decimal ReceitaBruta; // the last computed gross revenue
    QString AnexoEnqSimples;
    QDate DataInicioAtividade; // null when not recorded
};

// Whether the office's lots include its Simples Nacional data, filling `dados`. The fiscal module answers it when
// installed (SetEscritorioSimplesNacional); without one no office includes them.
using TnEscritorioSimplesNacional = std::function<bool(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados)>;
void SetEscritorioSimplesNacional(TnEscritorioSimplesNacional servico);
bool PegarDadosSimplesNacional(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados);
// Whether a service is installed.
bool TemServicoSimplesNacional();

// A lot generator that writes the office's Simples Nacional data.
class IGerarLoteRpsComDadosSimplesNacional
{
  public:
    virtual ~IGerarLoteRpsComDadosSimplesNacional();
    virtual void SetDadosSimplesNacional(const TnEscritorioSimplesNacionalDados &dados) = 0;
};
