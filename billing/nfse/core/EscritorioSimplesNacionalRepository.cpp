// The office's Simples Nacional data from its configuration and its establishment.
#include "billing/nfse/core/EscritorioSimplesNacionalRepository.h"

#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/SistemaNFSe.h"

bool TnEscritorioSimplesNacionalRepository::PegarDados(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados) const
{
    // Cleared before any check, so a false return never leaves the data of an earlier office in
    // `dados`.
    dados = {};
    if (codigoEscrit <= 0 || PegarSistemaNFSeEscritorio(codigoEscrit) != nSistemaNFSe::MGM)
        return false;
    // The left join keeps the office's row when its establishment is not found; the start of
    // activity then comes back null.
    const QVariantList v =
        nDMSQLDataSet::PegarValorCampo(
            L("CFGESCRITORIO CFG join ESCRITORIO E on E.CODIGOESCRIT = CFG.CODIGOESCRIT left join ESTAB ES on "
              "ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB"),
            L("CFG.OPTANTESIMPLESNACIONAL, ES.DATAINICIOATIV"), L("CFG.CODIGOESCRIT = ?"), {codigoEscrit})
            .toList();
    // No row gives an empty list, so an office without configuration counts as not opted.
    if (v.size() != 2 || v[0].toString().trimmed() != L("1"))
        return false;
    if (!nValor::IsNull(v[1]))
        dados.DataInicioAtividade = nValor::AsDate(v[1], L("DATAINICIOATIV"));
    return true;
}

bool PegarDadosSimplesNacionalEscritorio(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados)
{
    // An installed service answers alone: when it returns false, the office tables are not tried.
    if (TemServicoSimplesNacional())
        return PegarDadosSimplesNacional(codigoEscrit, dados);
    return TnEscritorioSimplesNacionalRepository().PegarDados(codigoEscrit, dados);
}
