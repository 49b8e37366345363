// Unicred CNAB 400, in Bradesco's form and in Unicred's own.
#include "billing/collection/layouts/KalvoRemDestUnicred400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

using Ncobranca::TnRegistroFixo;

QString TKalvoRemDestUnicredBra400::MontarRegistroHeader()
{
    TnRegistroFixo r(400, L("header"));
    r.Fixo(1, 11, L("01REMESSA01")).Alfa(12, 26, L("COBRANCA"), L("Serviço"));
    r.Numero(27, 46, S(L("NumeroConvenio")).trimmed(), L("Convênio"));
    r.Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa"));
    r.Numero(77, 79, PegarCodigoBanco(), L("Banco")).Alfa(80, 94, L("UNICRED"), L("Nome do banco"));
    r.Data(95, 100, FRemessa.Data, L("ddMMyy"), L("Data de geração")).Brancos(101, 107);
    r.Fixo(108, 110, PegarIdentificacaoSistema()).Numero(111, 117, FRemessa.NumeroArqRem, L("Número do arquivo"));
    r.Brancos(118, 394);
    return Sequencia(r).Texto();
}

QString TKalvoRemDestUnicredBra400::PegarSacadorAvalista() const
{
    return Simples(S(L("RazaoSocialCliente")));
}

QString TKalvoRemDestUnicredBra400::MontarEnderecoCliente() const
{
    const qint64 numero = I(L("NumEnderCliente"));
    const QString sep = PegarSeparadorEndereco();
    const QString e = S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + sep +
                      (numero == 0 ? L("SN") : QString::number(numero)) + sep + S(L("ComplEnderCliente")).trimmed();
    return e.left(40);
}

void TKalvoRemDestUnicredBra400::MontarCamposMultaOcorrencia(TnRegistroFixo &r) const
{
    r.Zeros(68, 92).Brancos(93, 94).Brancos(95, 104).Brancos(105, 105).Fixo(106, 106, L("0")).Brancos(107, 108);
    r.Fixo(109, 111, L("001"));
    const QString dcto = S(L("NumeroDctoCR")).trimmed();
    if (dcto.size() > 9)
        throw EnException(L("O número do documento %1 não cabe nas 9 posições do leiaute Unicred.").arg(dcto));
    r.Fixo(112, 120, dcto.rightJustified(9, u' '));
}

void TKalvoRemDestUnicredBra400::MontarCamposEmissaoJuro(TnRegistroFixo &r) const
{
    r.Brancos(148, 150).Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
    r.Zeros(157, 158).Zeros(159, 160).Zeros(161, 173);
}

QString TKalvoRemDestUnicredBra400::MontarRegistroDetalhe()
{
    TnRegistroFixo r(400, L("detalhe"));
    r.Fixo(1, 1, L("1")).Numero(2, 6, S(L("NumeroAgencia")), L("Agência"));
    r.Numero(7, 7, S(L("DigitoAgencia")).trimmed(), L("Dígito da agência"));
    r.Numero(8, 19, S(L("NumeroConta")), L("Conta"))
        .Numero(20, 20, S(L("DigitoConta")).trimmed(), L("Dígito da conta"));
    r.Fixo(21, 21, L("0")).Numero(22, 24, Digitos(FRemessa.Carteira), L("Carteira")).Zeros(25, 37);
    r.Alfa(38, 62, PegarControleParticipante(), L("Controle do participante"));
    r.Numero(63, 65, PegarCodigoBanco(), L("Banco")).Zeros(66, 67);
    MontarCamposMultaOcorrencia(r);
    r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento")).Valor(127, 139, D(L("ValorCR")), L("Valor"));
    r.Fixo(140, 142, PegarCaractereBancoCobranca().repeated(3)).Zeros(143, 147);
    MontarCamposEmissaoJuro(r);
    r.Zeros(174, 179).Zeros(180, 192).Numero(193, 203, Digitos(S(L("NossoNumero"))), L("Nosso número"));
    r.Zeros(204, 205).Zeros(206, 218).Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
    r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
    r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
    r.Alfa(275, 314, Simples(MontarEnderecoCliente()), L("Endereço"));
    const QString bairro = Simples(S(L("BairroEnderCliente"))).left(12);
    r.Fixo(315, 326, BairroAlinhadoDireita() ? bairro.rightJustified(12, u' ') : bairro.leftJustified(12, u' '));
    r.Numero(327, 334, PegarCEPCliente(), L("CEP"));
    r.Alfa(335, 354, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(355, 356, S(L("SiglaEstado")), L("UF"));
    r.Alfa(357, 394, PegarSacadorAvalista(), L("Sacador"));
    return Sequencia(r).Texto();
}

qint64 TKalvoRemDestUnicredBra400::NumeroSemDigito(TnLeitor &d, int inicio, int fim)
{
    const QString t = Digitos(d.Texto(inicio, fim));
    if (t.size() < 2) {
        d.Erro(L("Nosso número (posições %1 a %2) não é numérico: \"%3\".")
                   .arg(inicio)
                   .arg(fim)
                   .arg(d.Texto(inicio, fim)));
        return 0;
    }
    return t.left(t.size() - 1).toLongLong();
}

void TKalvoRemDestUnicredBra400::PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Agencia = d.Numero(25, 29, L("Agência")).value_or(0);
    p.Conta = d.Numero(30, 42, L("Conta")).value_or(0);
}

qint64 TKalvoRemDestUnicredBra400::PegarNossoNumeroRetorno(TnLeitor &d)
{
    return NumeroSemDigito(d, 127, 146);
}

void TKalvoRemDestUnicredBra400::ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Data = d.Data(147, 152, L("Data da ocorrência"));
    p.Desconto = d.Valor(241, 253, L("Desconto"));
    p.TemDesconto = !p.Desconto.IsZero();
    p.Pago = d.Valor(254, 266, L("Valor pago"));
    p.Juro = d.Valor(267, 279, L("Juros"));
}

// ---- Unicred's own form

QString TKalvoRemDestUnicred400::PegarControleParticipante() const
{
    return S(L("NumeroDctoCR"));
}

QString TKalvoRemDestUnicred400::PegarCodigoMulta() const
{
    return FRemessa.Multa == L("1") || FRemessa.Multa == L("2") ? FRemessa.Multa : L("3");
}

QString TKalvoRemDestUnicred400::PegarCodigoJuro() const
{
    return FRemessa.Juro == L("1") || FRemessa.Juro == L("2") ? FRemessa.Juro : L("5");
}

void TKalvoRemDestUnicred400::MontarCamposMultaOcorrencia(TnRegistroFixo &r) const
{
    const QString multa = PegarCodigoMulta();
    r.Brancos(68, 92).Fixo(93, 93, L("0")).Fixo(94, 94, multa);
    r.Valor(95, 104, multa == L("3") ? Decimal() : D(L("TaxaMultaConta")), L("Multa"));
    r.Fixo(105, 105, PegarCodigoJuro()).Fixo(106, 106, L("0")).Brancos(107, 108);
    r.Numero(109, 110, FIdentificacaoOcorrencia, L("Ocorrência"));
    r.Alfa(111, 120, S(L("NumeroDctoCR")), L("Número do documento"));
}

void TKalvoRemDestUnicred400::MontarCamposEmissaoJuro(TnRegistroFixo &r) const
{
    r.Zeros(148, 150).Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
    r.Zeros(157, 158).Zeros(159, 160);
    r.Valor(161, 173, PegarCodigoJuro() == L("5") ? Decimal() : D(L("TaxaJuroConta")), L("Juros"));
}

bool TKalvoRemDestUnicred400::EhRegistroDetalheRetorno(const TnLeitor &d) const
{
    return d.linha.Texto.startsWith(u'1') && d.Texto(109, 110) == L("06");
}

void TKalvoRemDestUnicred400::PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Agencia = d.Numero(18, 21, L("Agência")).value_or(0);
    p.Conta = d.Numero(23, 30, L("Conta")).value_or(0);
    p.DigitoConta = d.Texto(38, 38).trimmed();
}

qint64 TKalvoRemDestUnicred400::PegarNossoNumeroRetorno(TnLeitor &d)
{
    return NumeroSemDigito(d, 46, 61);
}

void TKalvoRemDestUnicred400::ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Data = d.Data(111, 116, L("Data da ocorrência"));
    if (FImportarTarifa)
        p.Tarifa = d.Valor(182, 188, L("Tarifa"));
    p.Desconto = d.Valor(228, 240, L("Abatimento")) + d.Valor(241, 253, L("Desconto"));
    p.TemDesconto = !p.Desconto.IsZero();
    p.Pago = d.Valor(254, 266, L("Valor pago"));
    p.Juro = d.Valor(267, 279, L("Juros"));
}
