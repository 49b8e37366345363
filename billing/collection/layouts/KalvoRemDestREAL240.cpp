// Real CNAB 240: file and batch headers, segments P, Q and R per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestREAL240.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestREAL240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const QString diasProtesto = a.Protesto.trimmed() == L("1") ? Digitos(a.ProtestoDias) : L("0");
    const QString agencia = Ncobranca::ForcarTamanhoInt(QString::number(I(L("NumeroAgencia"))), 5);
    const QString conta = Ncobranca::ForcarTamanhoInt(QString::number(I(L("NumeroConta"))), 12);
    const QString convenio = S(L("NumeroConvenioRem")).trimmed();
    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        r.Fixo(1, 8, L("35600000")).Brancos(9, 17).Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição"));
        r.Numero(19, 32, Digitos(S(L("InscrFederal"))), L("CNPJ/CPF")).Alfa(33, 52, agencia + conta, L("Conta"));
        r.Fixo(53, 57, agencia).Alfa(58, 58, S(L("DigitoAgencia")).trimmed().rightJustified(1), L("Dígito da agência"));
        r.Fixo(59, 70, conta).Alfa(71, 71, S(L("DigitoConta")).trimmed().rightJustified(1), L("Dígito da conta"));
        r.Brancos(72, 72)
            .Fixo(73, 102, KalvoCnab240::Direita(S(L("NomeEscrit")), 30))
            .Fixo(103, 132, KalvoCnab240::Direita(S(L("NomeBanco")), 30));
        r.Brancos(133, 142).Fixo(143, 143, L("1")).Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Fixo(152, 157, QTime::currentTime().toString(L("hhmmss"))).Numero(158, 163, numero, L("Número do arquivo"));
        r.Fixo(164, 166, L("040")).Fixo(167, 171, L("00000")).Brancos(172, 225).Fixo(226, 228, L("000"));
        r.Brancos(229, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        r.Fixo(1, 17, L("35600011R01  040 ")).Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição"));
        r.Fixo(19, 33, Inscricao15(L("TipoInscr"), L("InscrFederal"))).Brancos(34, 53).Fixo(54, 58, agencia);
        r.Brancos(59, 59)
            .Fixo(60, 71, conta)
            .Brancos(72, 73)
            .Fixo(74, 103, KalvoCnab240::Direita(S(L("NomeEscrit")), 30));
        r.Fixo(104, 143, KalvoCnab240::Direita(a.Mensagem, 40)).Brancos(144, 183).Zeros(184, 191);
        r.Data(192, 199, geracao, L("ddMMyyyy"), L("Data de geração")).Zeros(200, 207).Brancos(208, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        r.Fixo(1, 8, L("35600013")).Numero(9, 13, sequencia++, L("Sequência")).Fixo(14, 14, L(segmento));
        r.Brancos(15, 15).Fixo(16, 17, L("01"));
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString dcto = S(L("NumeroDctoCR"));
        const QDate vcto = Dt(L("DataVctoCR"));
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            r.Fixo(18, 22, agencia).Brancos(23, 23).Fixo(24, 35, conta).Zeros(36, 50);
            r.Numero(51, 57, Digitos(S(L("NossoNumero"))), L("Nosso número")).Fixo(58, 60, L("000"));
            r.Alfa(61, 61, a.EmissaoBoleto.trimmed(), L("Emissão do boleto")).Brancos(62, 62);
            r.Alfa(63, 77, dcto, L("Número do documento")).Data(78, 85, vcto, L("ddMMyyyy"), L("Vencimento"));
            r.Valor(86, 100, D(L("ValorCR")), L("Valor do título")).Fixo(101, 105, L("00000")).Brancos(106, 106);
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros")).Data(119, 126, vcto, L("ddMMyyyy"), L("Data"));
            r.Valor(127, 141, JuroTitulo(a.Juro), L("Juros")).Fixo(142, 142, L("0")).Zeros(143, 150).Zeros(151, 195);
            r.Alfa(196, 220, dcto.trimmed().rightJustified(25), L("Uso da empresa"));
            r.Alfa(221, 221, a.Protesto.trimmed(), L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto")).Fixo(224, 224, L("0")).Brancos(225, 227);
            r.Fixo(228, 229, L("09")).Alfa(230, 239, convenio, L("Convênio")).Brancos(240, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"))
                .Fixo(19, 33, Inscricao15(L("TipoInscrCli"), L("InscrFederalCli")));
            r.Alfa(34, 73, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
            r.Alfa(74, 113, Simples(EnderecoPagador()), L("Endereço"));
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Numero(129, 136, Nutil::PreencherDireita(Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))), 8, u'0'),
                     L("CEP"));
            r.Fixo(137, 151, KalvoCnab240::Direita(S(L("NomeMunic")), 15)).Alfa(152, 153, S(L("SiglaEstado")), L("UF"));
            r.Fixo(154, 154, L("0")).Zeros(155, 169).Brancos(170, 209).Fixo(210, 212, L("000")).Brancos(213, 240);
            linhas << r.Texto();
        }
        {
            const QString multa = a.Multa.trimmed();
            const Decimal valorMulta = MultaTitulo(multa);
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            r.Zeros(18, 65)
                .Alfa(66, 66, multa, L("Código da multa"))
                .Zeros(67, 74)
                .Valor(75, 89, valorMulta, L("Multa"));
            r.Brancos(90, 199).Zeros(200, 215).Brancos(216, 216).Zeros(217, 228).Brancos(229, 230);
            r.Fixo(231, 231, L("0")).Brancos(232, 240);
            linhas << r.Texto();
        }
    }
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Fixo(1, 8, L("35600015")).Brancos(9, 17).Numero(18, 23, sequencia + 1, L("Registros do lote"));
        r.Zeros(24, 115).Brancos(116, 240);
        linhas << r.Texto();
    }
    linhas << KalvoCnab240::TrailerArquivo(L("356"), sequencia + 3);
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, true);
}

bool TKalvoRemDestREAL240::VerificarCfgBancaria(int &codigo, int, qint64 agencia, qint64 conta, const QString &cedente)
{
    const bool real = TnDestinoRem::VerificarCfgBancaria(codigo, 356, agencia, conta, cedente);
    int outro = 0;
    const bool abn = TnDestinoRem::VerificarCfgBancaria(outro, 275, agencia, conta, cedente);
    if (real == abn)
        return false; // none, or one account under each code: the line cannot be placed
    if (abn)
        codigo = outro;
    return true;
}

void TKalvoRemDestREAL240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                         QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, QStringList{L("356"), L("275")});
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = int(t.Numero(1, 3, L("Banco")).value_or(0));
        p.Agencia = t.Numero(18, 22, L("Agência")).value_or(0);
        p.DigitoAgencia = t.Texto(23, 23).trimmed();
        p.Conta = t.Numero(24, 35, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(36, 36).trimmed();
        p.NossoNumero = t.Numero(45, 57, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = t.Texto(45, 57);
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        p.Data = u.Data(146, 153, L("Data do crédito"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
