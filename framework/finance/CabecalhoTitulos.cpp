#include "framework/finance/CabecalhoTitulos.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Provider.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ModuloContabilDocumento.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

namespace nFprCabecalhoTitulos
{

namespace
{
int Inteiro(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, campo);
}
} // namespace

void CampoDeEscritorio(TnRecursoDM &r)
{
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
}

void CampoDePessoa(TnRecursoDM &r, const QString &caption)
{
    r.Campo(L("CODIGOPESSOAFIN")).Label(caption).Requerido().Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
}

void CampoDeConta(TnRecursoDM &r, const QString &caption)
{
    r.Campo(L("CODIGOCONTA"))
        .Label(caption)
        .Requerido()
        .Dicionario(L("CODIGOCONTA"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
}

bool PodeGerarParcelas(const TnClientDataSet &ds)
{
    const QVariant antes = ds.FieldByName(L("PARCELASCAB"))->OldValue();
    return ds.State() == dsInsert || antes.isNull() || nValor::Iguais(antes, 0);
}

void ConferirPlano(const TnClientDataSet &ds, const TnColunas &c)
{
    const auto campo = [&ds](const QString &nome) { return ds.FieldByName(nome); };
    if (campo(L("PARCELASCAB"))->AsInteger() == 0)
        throw EnField(L("PARCELASCAB"), L("Antes de gerar o parcelamento, informe o número de parcelas!"));
    if (campo(L("TIPOVENCTOCAB"))->IsNull())
        throw EnField(L("TIPOVENCTOCAB"), L("Informe o tipo de vencimento!"));
    if (campo(L("TIPOVENCTOCAB"))->AsInteger() == nFprParcelamento::VenctoDiaVariavel &&
        campo(L("DIASVENCTOCAB"))->AsInteger() == 0)
        throw EnField(L("DIASVENCTOCAB"), L("Antes de gerar o parcelamento, informe o prazo entre as parcelas!"));
    if (campo(c.Valor)->AsDecimal() == Decimal())
        throw EnField(c.Valor, L("Antes de gerar o parcelamento, informe o valor do título!"));
    if (campo(c.Vencimento)->IsNull())
        throw EnField(c.Vencimento, L("Antes de gerar o parcelamento, informe a data do primeiro vencimento!"));
}

bool EditarParcelas(const TnClientDataSet &ds, const TnColunas &c, int tipo, QList<nFprParcelamento::TnParcela> &plano)
{
    const auto campo = [&ds](const QString &nome) { return ds.FieldByName(nome); };
    nFprParcelamento::TnListaTitulos lista;
    lista.Tipo = tipo;
    lista.CodigoEscrit = campo(L("CODIGOESCRIT"))->AsInteger();
    lista.CodigoPessoaFin = campo(L("CODIGOPESSOAFIN"))->AsInteger();
    lista.CodigoConta = campo(L("CODIGOCONTA"))->AsInteger();
    lista.Parcelas = campo(L("PARCELASCAB"))->AsInteger();
    lista.ValorTitulo = campo(c.Valor)->AsDecimal();
    lista.Emissao = campo(c.Emissao)->AsDate();
    lista.PrimeiroVencimento = campo(c.Vencimento)->AsDate();
    lista.TipoVencimento = campo(L("TIPOVENCTOCAB"))->AsInteger();
    lista.Prazo = campo(L("DIASVENCTOCAB"))->AsInteger();
    auto editor = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPDetalhamentoTitulo"));
    if (!editor)
        throw EnException(L("Classe não registrada: TnFprDPDetalhamentoTitulo"));
    editor->SetContexto(L("pListaTitulos"), &lista);
    nExibirModal(*editor, 500, 500);
    if (!lista.Confirmado)
        return false; // cancelled: the header stays as typed and nothing is written
    plano = lista.Titulos;
    return true;
}

void GravarComPlano(TnClientDataSet &ds, QList<nFprParcelamento::TnParcela> &plano)
{
    try {
        ds.Post();
    } catch (...) {
        plano.clear();
        throw;
    }
    plano.clear();
}

void GravarParcelas(TnDMConexao &con, const TnDelta &delta, const TnColunas &c,
                    const QList<nFprParcelamento::TnParcela> &plano, TnGravarParcelas gravar)
{
    const auto valor = [&](const QString &nome) { return PegarValorDelta(delta, nome); };
    const int quantidade = Inteiro(valor(L("PARCELASCAB")), L("PARCELASCAB"));
    if (quantidade < 1)
        return;
    const Decimal total = nValor::AsDecimal(valor(c.Valor), c.Valor);
    const QDate emissao = nValor::AsDate(valor(c.Emissao), c.Emissao);
    // The plan confirmed in the instalment editor, else the total split evenly.
    const auto parcelas =
        plano.size() == quantidade
            ? plano
            : nFprParcelamento::Gerar(total, quantidade, nValor::AsDate(valor(c.Vencimento), c.Vencimento),
                                      Inteiro(valor(L("TIPOVENCTOCAB")), L("TIPOVENCTOCAB")),
                                      Inteiro(valor(L("DIASVENCTOCAB")), L("DIASVENCTOCAB")), emissao);
    const QString erro = nFprParcelamento::Conferir(parcelas, total);
    if (!erro.isEmpty())
        throw EnException(erro);
    TnDadosParcelas dados;
    dados.CodigoEscrit = Inteiro(valor(L("CODIGOESCRIT")), L("CODIGOESCRIT"));
    dados.CodigoCab = Inteiro(valor(c.Codigo), c.Codigo);
    dados.CodigoConta = Inteiro(valor(L("CODIGOCONTA")), L("CODIGOCONTA"));
    dados.CodigoPessoaFin = Inteiro(valor(L("CODIGOPESSOAFIN")), L("CODIGOPESSOAFIN"));
    dados.Documento = nFprParcelamento::DocumentoTitulo(nValor::AsString(valor(L("ESPECIENF"))),
                                                        nValor::AsString(valor(L("SERIENF"))),
                                                        Inteiro(valor(L("NUMERONF")), L("NUMERONF")));
    dados.Historico = nValor::AsString(valor(L("HISTORICOCAIXACAB")));
    dados.Origem = Inteiro(valor(c.Origem), c.Origem);
    gravar(con, dados, parcelas);
}

int TipoConta(TnDMConexao &con, const QVariant &conta)
{
    if (nValor::IsNull(conta))
        return 0;
    return Inteiro(nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"), {conta}, &con),
                   L("TIPOCONTA"));
}

void ConferirParcela(const TnClientDataSet &ds, TnDMConexao &con, const QString &valor, const QString &lancamento,
                     const QString &vencimento)
{
    const auto campo = [&ds](const QString &nome) { return ds.FieldByName(nome); };
    if (campo(valor)->AsDecimal() <= Decimal())
        throw EnField(valor, TFprMensagens::ZeroNegativoTitulo());
    if (!campo(lancamento)->IsNull() && !campo(vencimento)->IsNull() &&
        campo(lancamento)->AsDate() > campo(vencimento)->AsDate())
        throw EnField(vencimento, TFprMensagens::DataLctoMenorVcto());
    if (TipoConta(con, campo(L("CODIGOCONTA"))->Value()) == 1)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::TipoContaSintetica());
}

QList<QPair<QString, QVariant>> ValoresContabeis(const std::function<QVariant(const QString &coluna)> &valor,
                                                 const TnColunas &c)
{
    return {{L("pCodigoEscrit"), valor(L("CODIGOESCRIT"))},
            {L("pCodigoCabecalho"), valor(c.Codigo)},
            {L("pCodigoPessoaFin"), valor(L("CODIGOPESSOAFIN"))},
            {L("pDataEmissao"), valor(c.Emissao)},
            {L("pValor"), valor(c.Valor)}};
}

void AbrirIntegracaoContabil(const TnClientDataSet &ds, const TnColunas &c, TnModuloContabilDocumento &modulo)
{
    if (!ds.Active() || ds.FieldByName(L("CODIGOESCRIT"))->AsInteger() == 0 || ds.FieldByName(c.Codigo)->IsNull())
        return;
    modulo.Abrir(ValoresContabeis([&ds](const QString &coluna) { return ds.FieldByName(coluna)->Value(); }, c));
}

} // namespace nFprCabecalhoTitulos
