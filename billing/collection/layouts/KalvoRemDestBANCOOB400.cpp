// Sicoob CNAB 400: the header, one detail per title and the trailer.
#include "billing/collection/layouts/KalvoRemDestBANCOOB400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

namespace
{
// A rate in four decimals (2.5% is 025000), when its option asks for a percentage.
Decimal Taxa(bool percentual, const Decimal &taxa)
{
    return percentual ? taxa : Decimal();
}
} // namespace

bool TKalvoRemDestBANCOOB400::IgnorarOcorrencia(const QString &codigo)
{
    return codigo == L("09") || codigo == L("10");
}

void TKalvoRemDestBANCOOB400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QString diasProtesto = a.Protesto.trimmed() == L("1") ? Digitos(a.ProtestoDias) : L("0");
    const QString emissao = a.EmissaoBoleto.trimmed();
    // The beneficiary code and its digit, written "12345-6".
    const QString cedenteTexto = S(L("CodigoCedente"));
    const qsizetype traco = cedenteTexto.indexOf(u'-');
    const QString cedente = Digitos(traco < 0 ? cedenteTexto : cedenteTexto.left(traco));
    const QString digitoCedente = traco < 0 ? L("0") : Digitos(cedenteTexto.mid(traco + 1, 1));
    auto digito = [](const QString &d) { return Digitos(d.trimmed().left(1)); };
    ReservarNumeroArquivo(int(I(L("CodigoCaixaConta")))); // the header carries no number; the account's advances

    int sequencia = 1;
    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 19, L("01REMESSA01COBRANÇA")).Brancos(20, 26);
        r.Numero(27, 30, I(L("NumeroAgencia")), L("Agência"))
            .Numero(31, 31, digito(S(L("DigitoAgencia"))), L("Dígito da agência"));
        r.Numero(32, 39, cedente, L("Código do cliente")).Numero(40, 40, digitoCedente, L("Dígito do cliente"));
        r.Brancos(41, 46).Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa"));
        r.Alfa(77, 94, L("756BANCOOBCED"), L("Banco")).Data(95, 100, QDate::currentDate(), L("ddMMyy"), L("Data"));
        r.Fixo(101, 107, L("0000001")).Brancos(108, 394).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = S(L("NossoNumero"));
        const qsizetype tracoNosso = nosso.indexOf(u'-');
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Fixo(2, 3, I(L("TipoInscr")) == 1 ? L("01") : L("02"));
        r.Numero(4, 17, Digitos(S(L("InscrFederal"))), L("CNPJ/CPF"));
        r.Numero(18, 21, I(L("NumeroAgencia")), L("Agência"))
            .Numero(22, 22, digito(S(L("DigitoAgencia"))), L("Dígito da agência"));
        r.Numero(23, 30, I(L("NumeroConta")), L("Conta"));
        const QString digitoConta = digito(S(L("DigitoConta")));
        r.Numero(31, 31, digitoConta.isEmpty() ? L("0") : digitoConta, L("Dígito da conta"));
        r.Zeros(32, 37).Brancos(38, 62);
        if (emissao == L("2"))
            r.Numero(63, 73, Digitos(tracoNosso < 0 ? nosso : nosso.left(tracoNosso)), L("Nosso número"))
                .Alfa(74, 74, tracoNosso < 0 ? QString() : nosso.mid(tracoNosso + 1, 1), L("Dígito do nosso número"));
        else
            r.Brancos(63, 74);
        r.Fixo(75, 76, L("01")).Fixo(77, 78, L("00")).Brancos(79, 85).Zeros(86, 88).Fixo(89, 89, L("0"));
        r.Zeros(90, 94).Fixo(95, 95, L("0")).Zeros(96, 101).Brancos(102, 105);
        r.Fixo(106, 106, emissao == L("1") || emissao == L("2") ? emissao : L(" ")).Fixo(107, 107, L("0"));
        r.Alfa(108, 108, a.TipoCobranca.trimmed(), L("Tipo de cobrança"));
        r.Numero(109, 110, FIdentificacaoOcorrencia.trimmed().left(2), L("Ocorrência"));
        r.Alfa(111, 120, S(L("NumeroDctoCR")), L("Seu número"))
            .Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"));
        r.Valor(127, 139, D(L("ValorCR")), L("Valor do título")).Fixo(140, 142, L("756"));
        r.Numero(143, 146, I(L("NumeroAgencia")), L("Agência"))
            .Numero(147, 147, digito(S(L("DigitoAgencia"))), L("Dígito da agência"));
        r.Fixo(148, 149, L("01")).Fixo(150, 150, L("0"));
        r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão")).Fixo(157, 160, L("0000"));
        r.Valor(161, 166, Taxa(a.Juro.trimmed() == L("2"), D(L("TaxaJuroConta"))), L("Taxa de juros"), 4);
        r.Valor(167, 172, Taxa(a.Multa.trimmed() == L("2"), D(L("TaxaMultaConta"))), L("Taxa de multa"), 4);
        r.Fixo(173, 173, L("2")).Zeros(174, 179).Zeros(180, 192).Fixo(193, 193, L("9")).Zeros(194, 205);
        r.Zeros(206, 218).Fixo(219, 220, I(L("TipoInscrCli")) == 1 ? L("01") : L("02"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        const QString endereco = S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + u' ' +
                                 QString::number(I(L("NumEnderCliente")));
        r.Alfa(275, 311, Simples(endereco), L("Endereço"))
            .Alfa(312, 326, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
        r.Numero(327, 334, Nutil::PreencherDireita(Digitos(S(L("CEPEnderCliente"))), 8, u'0'), L("CEP"));
        r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, Simples(S(L("SiglaEstado"))), L("UF"));
        r.Brancos(352, 391).Numero(392, 393, diasProtesto.toInt(), L("Dias de protesto")).Brancos(394, 394);
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    linhas << TrailerSimples400(sequencia);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestBANCOOB400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                            QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("756"));
    // A header without the beneficiary code (zeros at 32-38) comes with the details in the first column set.
    const bool primeiro = linhas.first().Texto.mid(31, 7) == L("0000000");
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        if (IgnorarOcorrencia(d.Texto(109, 110)))
            return;
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 756;
        p.Pago = d.Valor(254, 266, L("Valor pago"));
        p.Data = d.Data(111, 116, L("Data da ocorrência"));
        if (primeiro) {
            p.Agencia = d.Numero(21, 24, L("Agência")).value_or(0);
            p.Conta = d.Numero(25, 33, L("Conta")).value_or(0);
            p.DigitoConta = d.Texto(34, 34).trimmed();
            p.NossoNumero = d.Numero(71, 77, L("Nosso número")).value_or(0);
            p.NossoNumeroTexto = d.Texto(71, 77);
        } else {
            p.Agencia = d.Numero(18, 21, L("Agência")).value_or(0);
            p.DigitoAgencia = d.Texto(22, 22).trimmed();
            p.Conta = d.Numero(23, 30, L("Conta")).value_or(0);
            p.DigitoConta = d.Texto(31, 31).trimmed();
            p.NossoNumero = d.Numero(63, 73, L("Nosso número")).value_or(0);
            p.NossoNumeroTexto = d.Texto(63, 74);
            p.Tarifa = d.Valor(182, 188, L("Tarifa"));
            p.Desconto = d.Valor(241, 253, L("Desconto"));
            p.TemDesconto = !p.Desconto.IsZero();
            p.Juro = d.Valor(267, 279, L("Juros"));
            p.Multa = d.Valor(189, 201, L("Multa"));
        }
        if (d.ok && !p.Pago.IsZero())
            pagamentos << p;
    });
}
