// HSBC CNAB 240: file and batch headers, segments P, Q and R per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestHSBC240.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestHSBC240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const QString banco = QString::number(I(L("CodigoBanco")));
    const QString inscr = Digitos(S(L("InscrFederal")));
    const QString convenio =
        Ncobranca::ForcarTamanhoInt(Digitos(nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("NUMEROCONVENIOREMESSA"),
                                                                           L("CODIGOCAIXACONTA = ?"), {caixa})
                                                .toString()),
                                    13);
    const QString emissao = a.EmissaoBoleto.trimmed() == L("1") ? L("1") : L("2");
    const QString diasProtesto = a.Protesto.trimmed() == L("1") ? Digitos(a.ProtestoDias) : L("0");
    const bool registrada = a.TipoCobranca.trimmed() == L("1");
    const int numero = ReservarNumeroArquivo(caixa);

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        KalvoCnab240::InicioHeaderArquivo(r, banco, I(L("TipoInscr")), inscr);
        r.Fixo(33, 39, L("COBCNAB")).Fixo(40, 52, convenio).Numero(53, 57, I(L("NumeroAgencia")), L("Agência"));
        r.Fixo(58, 58, L("0")).Numero(59, 70, I(L("NumeroConta")), L("Conta")).Fixo(71, 72, L("00"));
        r.Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa"))
            .Alfa(103, 132, Simples(S(L("NomeBanco"))), L("Banco"));
        r.Brancos(133, 142).Fixo(143, 143, L("1")).Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Fixo(152, 157, QTime::currentTime().toString(L("hhmmss"))).Numero(158, 163, numero, L("Número do arquivo"));
        r.Fixo(164, 166, L("010")).Fixo(167, 171, L("00000")).Fixo(172, 172, L("S")).Brancos(173, 183);
        r.Fixo(184, 184, L("N")).Brancos(185, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        KalvoCnab240::InicioHeaderLote(r, banco, L("0100010"), I(L("TipoInscr")), inscr);
        r.Fixo(34, 36, L("COB")).Brancos(37, 40).Fixo(41, 53, convenio);
        r.Numero(54, 58, I(L("NumeroAgencia")), L("Agência"))
            .Alfa(59, 59, S(L("DigitoAgencia")).trimmed().rightJustified(1), L("Dígito da agência"));
        r.Numero(60, 71, I(L("NumeroConta")), L("Conta")).Fixo(72, 73, L("00"));
        r.Fixo(74, 103, KalvoCnab240::Direita(S(L("NomeEscrit")), 30))
            .Fixo(104, 143, KalvoCnab240::Direita(a.Mensagem, 40))
            .Brancos(144, 183);
        r.Zeros(184, 191).Data(192, 199, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Data(200, 207, QDate::currentDate(), L("ddMMyyyy"), L("Data de gravação")).Brancos(208, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        KalvoCnab240::InicioSegmento(r, banco, sequencia++, segmento);
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString dcto = S(L("NumeroDctoCR"));
        const QDate vcto = Dt(L("DataVctoCR"));
        // Registered collection: the bank's registered number over the agreement's range and the sequence.
        const QString nosso = S(L("NossoNumero"));
        const QString numeroTitulo =
            registrada
                ? Ncobranca::GerarNossoNumero(
                      L("00399"), S(L("NumeroConvenio")),
                      Ncobranca::ForcarTamanhoInt(Digitos(nosso.chopped(qMin<qsizetype>(3, nosso.size()))), 5), true)
                : nosso.left(11);
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            r.Numero(18, 22, I(L("NumeroAgencia")), L("Agência"))
                .Alfa(23, 23, S(L("DigitoAgencia")).trimmed().rightJustified(1), L("Dígito da agência"));
            r.Numero(24, 35, I(L("NumeroConta")), L("Conta")).Fixo(36, 37, L("00"));
            if (numeroTitulo.size() > 11)
                throw EnException(L("segmento P: o nosso número %1 não cabe nas 11 posições.").arg(numeroTitulo));
            r.Alfa(38, 48, numeroTitulo, L("Nosso número")).Brancos(49, 57).Fixo(58, 60, L("111"));
            r.Alfa(61, 61, a.EmissaoBoleto.trimmed(), L("Emissão do boleto")).Fixo(62, 62, emissao);
            r.Alfa(63, 72, dcto, L("Número do documento")).Brancos(73, 77);
            r.Data(78, 85, vcto, L("ddMMyyyy"), L("Vencimento")).Valor(86, 100, D(L("ValorCR")), L("Valor"));
            r.Fixo(101, 105, L("00000")).Brancos(106, 106);
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros")).Zeros(119, 126);
            r.Valor(127, 141, JuroTitulo(a.Juro), L("Juros")).Fixo(142, 142, L("0"));
            r.Data(143, 150, vcto, L("ddMMyyyy"), L("Vencimento")).Zeros(151, 195);
            r.Alfa(196, 220, dcto, L("Uso da empresa")).Alfa(221, 221, a.Protesto.trimmed(), L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto")).Fixo(224, 224, L("2")).Fixo(225, 227, L("000"));
            r.Fixo(228, 229, L("09")).Brancos(230, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(19, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
            r.Alfa(74, 113, Simples(EnderecoPagador()), L("Endereço"));
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Numero(129, 136, Nutil::PreencherDireita(Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))), 8, u'0'),
                     L("CEP"));
            r.Alfa(137, 151, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(152, 153, S(L("SiglaEstado")), L("UF"));
            r.Fixo(154, 154, L("0")).Zeros(155, 169).Brancos(170, 240);
            linhas << r.Texto();
        }
        {
            const QString multa = a.Multa.trimmed();
            const Decimal valorMulta = MultaTitulo(multa);
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            r.Zeros(18, 65).Alfa(66, 66, multa, L("Código da multa"));
            r.Data(67, 74, vcto.addDays(1), L("ddMMyyyy"), L("Data da multa")).Valor(75, 89, valorMulta, L("Multa"));
            r.Brancos(90, 240);
            linhas << r.Texto();
        }
    }
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, sequencia + 1, L("Registros do lote")).Zeros(24, 46).Brancos(47, 69).Zeros(70, 92);
        r.Brancos(93, 240);
        linhas << r.Texto();
    }
    linhas << KalvoCnab240::TrailerArquivo(banco, sequencia + 3);
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, true);
}

void TKalvoRemDestHSBC240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                         QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, L("399"));
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = int(t.Numero(1, 3, L("Banco")).value_or(0));
        p.Agencia = t.Numero(18, 22, L("Agência")).value_or(0);
        p.DigitoAgencia = t.Texto(23, 23).trimmed();
        p.Conta = t.Numero(24, 35, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(36, 36).trimmed();
        // The registered number is the range, the title's 5 digits and the digit; the title is searched in the
        // line's own account.
        p.NossoNumero = t.Numero(43, 47, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = t.Texto(38, 48).trimmed();
        p.Tarifa = t.Valor(199, 213, L("Tarifa"));
        p.Data = u.Data(138, 145, L("Data da ocorrência"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
